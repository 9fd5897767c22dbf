#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabWidget>
#include <memory>

#include "vcl/PageWidget.h"
#include "vcl/QtBridge.h"

namespace {

// Two pages, the first with opaque widgets on it that cut holes in what the
// pane's own paint shows, the second empty.
void AddPages(QTabWidget& Tabs, QSize Size) {
  auto* First = new QWidget;
  auto* Edit = new QLineEdit(QStringLiteral("150"), First);
  Edit->setGeometry(10, 10, 60, 21);
  auto* Opaque = new QWidget(First);
  Opaque->setAutoFillBackground(true);
  Opaque->setGeometry(20, 40, 50, 30);
  Tabs.addTab(First, QStringLiteral("Custom"));
  Tabs.addTab(new QWidget, QStringLiteral("Web"));
  Tabs.resize(Size);
}

QImage Drawn(QTabWidget& Tabs) {
  Tabs.show();
  return Tabs.grab().toImage();
}

// A frame that darkens down the pane, which cannot be stretched from a
// small one.
class TGradientFrameStyle : public QProxyStyle {
 public:
  TGradientFrameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override {
    if (Element != PE_FrameTabWidget)
      return QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
    QLinearGradient Fill(Option->rect.topLeft(), Option->rect.bottomLeft());
    Fill.setColorAt(0, Qt::white);
    Fill.setColorAt(1, Qt::darkBlue);
    Painter->fillRect(Option->rect, Fill);
  }
};

struct TPaneCase {
  QSize Size;
  bool GradientFrame;
};

class PageWidgetTest : public ::testing::TestWithParam<TPaneCase> {};

// The page widget draws its frame its own way; what shows must be what the
// style draws, pixel for pixel, whether the frame can be stretched or not,
// and for panes too small to stretch.
TEST_P(PageWidgetTest, DrawsThePaneAsTheStyleDoes) {
  EnsureQtApplication();
  const TPaneCase& Case = GetParam();
  std::unique_ptr<QStyle> Style;
  if (Case.GradientFrame) Style = std::make_unique<TGradientFrameStyle>();
  QTabWidget Reference;
  TPageWidget Pages;
  for (QTabWidget* Tabs : {&Reference, static_cast<QTabWidget*>(&Pages)}) {
    if (Style) Tabs->setStyle(Style.get());
    AddPages(*Tabs, Case.Size);
  }
  const QImage Expected = Drawn(Reference);
  const QImage Actual = Drawn(Pages);
  ASSERT_EQ(Actual.size(), Expected.size());
  EXPECT_TRUE(Actual == Expected);
  // Painted again after its colors and its size changed, the page widget
  // must not show the frame it made before.
  for (QTabWidget* Tabs : {&Reference, static_cast<QTabWidget*>(&Pages)}) {
    QPalette Colors = Tabs->palette();
    Colors.setColor(QPalette::Window, QColor(200, 220, 240));
    Tabs->setPalette(Colors);
    Tabs->resize(Case.Size + QSize(10, 7));
  }
  EXPECT_TRUE(Drawn(Pages) == Drawn(Reference)) << "drawn again";
}

INSTANTIATE_TEST_SUITE_P(Panes, PageWidgetTest,
                         ::testing::Values(TPaneCase{{369, 337}, false},
                                           TPaneCase{{120, 60}, false}, TPaneCase{{60, 40}, false},
                                           TPaneCase{{369, 337}, true}));

}  // namespace
