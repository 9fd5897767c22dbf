// One of two designers sharing a settings file: adds a form of its own to
// the recent files, checks that it is there, removes it again, and so on.
// Its own entry may only vanish if the other designer wrote a list it had
// read before this one's change. At most two entries are ever in the list,
// so none is pushed out by the limit.
#include <iostream>

#include "ide/window/RecentFiles.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const QString Tag = QString::fromLocal8Bit(argv[1]);
  const int Rounds = std::atoi(argv[2]);
  TRecentFiles Recent;
  for (int I = 0; I < Rounds; ++I) {
    const QString File = QStringLiteral("/forms/%1-%2.dfm").arg(Tag).arg(I);
    Recent.Add(File);
    if (!Recent.Files().contains(File)) {
      std::cout << "lost " << File.toStdString() << std::endl;
      return 1;
    }
    Recent.Remove(File);
  }
  return 0;
}
