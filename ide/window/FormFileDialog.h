// The designer's dialogs for choosing a form file to open or to save as.
// Qt's own dialog (where the platform has none of its own) opens wide
// enough for its details: the name, size, type and date of every file show
// whole.
#pragma once

#include <QString>

class QWidget;

// The file chosen, or empty when the user cancelled. Filter as
// QFileDialog takes it; saving starts at Start, a folder and a file name.
QString AskFormFileToOpen(QWidget* Parent, const QString& Caption, const QString& Folder,
                          const QString& Filter);
QString AskFormFileToSave(QWidget* Parent, const QString& Caption, const QString& Start,
                          const QString& Filter);
