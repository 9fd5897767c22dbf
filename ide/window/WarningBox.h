// The designer's warning box: a message box at least as wide as its title
// needs, so that the title bar shows "Object Inspector", not "Object
// …pector", however short the message.
#pragma once

#include <QString>

class QWidget;

// Shows Message under Title over Parent and waits until it is closed.
void ShowWarning(QWidget* Parent, const QString& Title, const QString& Message);
