// How a planner looks at design time, drawn on a TCanvas from its
// properties by the rules of IWWebPlannerLayout.h: the form designer's
// picture of what the page shows.
#pragma once

#include "plannerrt/IWWebPlannerLayout.h"
#include "vcl/Graphics.h"

class TORXIWWebPlanner;

void PaintWebPlanner(const TORXIWWebPlanner& Planner, TCanvas* Canvas, const TRect& Bounds);
