// The forms opened last and the folder used last, kept between runs in the
// designer's settings file ($XDG_CONFIG_HOME/planner-designer/recent, private
// to the user). Every change is made under a lock on the file as it is at
// that moment, so designers running side by side keep each other's entries.
#pragma once

#include <QString>
#include <QStringList>

class TRecentFiles {
 public:
  static constexpr int MaxCount = 8;

  // Newest first, at most MaxCount.
  QStringList Files() const;
  // Puts File first (once), dropping the oldest beyond MaxCount; its folder
  // becomes the last folder.
  void Add(const QString& File);
  void Remove(const QString& File);
  // Where Open and Save As start: the folder used last, else the home folder.
  QString LastFolder() const;
  void SetLastFolder(const QString& Folder);
  // Takes over the list kept under the program's former name
  // ($XDG_CONFIG_HOME/designer/recent): its forms join this list after the
  // ones already in it, and the old file goes once the list is stored. A
  // file that is a link or not in the list's format is left alone.
  static void AdoptLegacy();
  // Off for runs that only show the designer (screenshots, measuring the
  // start): Add, Remove and SetLastFolder then change nothing.
  void SetRecording(bool Recording) { FRecording = Recording; }

 private:
  bool FRecording = true;
};
