// What Open Recent shows for each form: its file name, and where another
// entry has the same name, as much of its folder as tells the two apart
// ("schedule.dfm (alpha)", "schedule.dfm (beta/plans)").
#pragma once

#include <QStringList>

// One label per entry of Files (absolute paths), in their order.
QStringList RecentLabels(const QStringList& Files);
