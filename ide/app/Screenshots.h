// planner-designer --screenshot DIR: pictures of the designer and of the editors it
// opens, taken through the same paths a user's clicks take.
#pragma once

#include <vector>

#include "rtl/System.h"

class TDesignerWindow;

// Writes into Dir (made when missing): the main window, the Object Inspector
// with a color drop-down open, and each page of the color dialog opened from
// the inspector's ellipsis button. Returns the files written. Raises
// Exception when a picture cannot be taken or written.
std::vector<String> WriteScreenshots(TDesignerWindow& Window, const String& Dir);
