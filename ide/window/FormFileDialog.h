// The designer's dialogs for choosing a form file to open or to save as.
// Qt's own dialog (where the platform has none of its own) opens wide
// enough for its details: the name, size, type and date of every file show
// whole.
#pragma once

#include <QStringList>

class QWidget;

// The files chosen (one or more to open, one to save as), or none when the
// user cancelled. Filter as QFileDialog takes it; saving starts at Start, a
// folder and a file name.
QStringList AskFormFilesToOpen(QWidget* Parent, const QString& Caption, const QString& Folder,
                               const QString& Filter);
QString AskFormFileToSave(QWidget* Parent, const QString& Caption, const QString& Start,
                          const QString& Filter);
