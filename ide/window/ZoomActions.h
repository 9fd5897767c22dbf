// The View menu's zoom of the design surface: Zoom In (Ctrl+plus), Zoom Out
// (Ctrl+minus) and Actual Size (Ctrl+0). Their keys work in whichever pane
// of the window has the focus, on the surface that shows the open form when
// they are chosen.
#pragma once

#include <functional>

class QMenu;
class TDesignSurface;

void AddZoomActions(QMenu* View, const std::function<TDesignSurface*()>& Surface);
