// The designer's window as a user has it: the package loaded, the example
// form copied into a folder of the test's own and opened. Errors the
// inspector reports are collected instead of shown.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <vector>

#include "ide/inspector/InspectorView.h"
#include "ide/window/DesignerWindow.h"
#include "tests/ide/PackageFixture.h"
#include "tests/support/EventLoop.h"

class TExampleWindowFixture : public TPackageFixture {
 public:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    File = CopyExampleForm(Dir);
    Window = std::make_unique<TDesignerWindow>(*Loader);
    Window->OpenForm(File.string());
    Window->Inspector()->SetErrorHandler(
        [this](const QString& M) { Errors.push_back(M.toStdString()); });
  }
  void TearDown() override { Window.reset(); }

  TComponent* Component(const String& Name) { return Window->Document()->GetComponent(Name); }

  QTemporaryDir Dir;
  std::filesystem::path File;
  std::unique_ptr<TDesignerWindow> Window;
  std::vector<String> Errors;
};
