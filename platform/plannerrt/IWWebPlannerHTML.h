// The planner on its web page: the parts of IWWebPlannerLayout.h as page
// elements at the places the layout gives them, each part's text as text in
// the page's font, and the background picture, the page's one image, in the
// format it was stored in.
#pragma once

#include "iwcolor/IWHTML.h"

class TORXIWWebPlanner;

void RenderWebPlannerHTML(const TORXIWWebPlanner& Planner, TIWHTMLWriter& Writer,
                          const TRect& Bounds);
