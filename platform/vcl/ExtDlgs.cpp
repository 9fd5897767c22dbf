#include "vcl/ExtDlgs.h"

#include <sys/stat.h>

#include <cstdlib>

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include "vcl/QtBridge.h"

namespace {

constexpr int PreviewSize = 160;

std::vector<String> Split(const String& S, char Sep) {
  std::vector<String> Parts;
  size_t Start = 0;
  for (;;) {
    const size_t P = S.find(Sep, Start);
    Parts.push_back(S.substr(Start, P == String::npos ? String::npos : P - Start));
    if (P == String::npos) break;
    Start = P + 1;
  }
  return Parts;
}

// The picture kinds the preview decodes, told apart by their first bytes:
// a highlighted file never reaches any other installed image plugin.
QByteArray PictureFormat(const QString& Path) {
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) return {};
  const QByteArray Head = File.read(4);
  if (Head.startsWith("\xFF\xD8\xFF")) return "jpeg";
  if (Head.startsWith("GIF8")) return "gif";
  if (Head.startsWith("BM")) return "bmp";
  return {};
}

// A picture whose header declares more pixels than this is not previewed:
// decoding it on every highlight would stall the dialog.
constexpr qint64 MaxPreviewPixels = 40'000'000;

// A scaled preview of the file, decoded at preview size so a large picture
// costs no more than a small one; empty when it is no picture.
QPixmap Preview(const QString& Path) {
  // Opening a pipe or a device for its picture would block the dialog.
  struct stat S;
  if (stat(QFile::encodeName(Path).constData(), &S) != 0 || !S_ISREG(S.st_mode)) return QPixmap();
  const QByteArray Format = PictureFormat(Path);
  if (Format.isEmpty()) return QPixmap();
  QImageReader Reader(Path, Format);
  Reader.setAutoDetectImageFormat(false);
  Reader.setDecideFormatFromContent(false);
  const QSize Full = Reader.size();
  if (!Full.isValid() || qint64(Full.width()) * std::abs(Full.height()) > MaxPreviewPixels)
    return QPixmap();
  Reader.setScaledSize(
      Full.scaled(QSize(PreviewSize, PreviewSize), Qt::KeepAspectRatio).boundedTo(Full));
  const QImage Image = Reader.read();
  return Image.isNull() ? QPixmap() : QPixmap::fromImage(Image);
}

}  // namespace

std::vector<String> FilterToNameFilters(const String& Filter) {
  std::vector<String> Parts = Split(Filter, '|');
  if (!Parts.empty() && Parts.back().empty()) Parts.pop_back();
  std::vector<String> Result;
  for (size_t I = 0; I < Parts.size(); I += 2) {
    const String& Text = Parts[I];
    const String Pattern = I + 1 < Parts.size() ? Parts[I + 1] : String("*");
    String Globs;
    for (const String& G : Split(Pattern, ';')) {
      if (G.empty()) continue;
      if (!Globs.empty()) Globs += ' ';
      Globs += G;
    }
    Result.push_back(Text + " (" + (Globs.empty() ? String("*") : Globs) + ")");
  }
  return Result;
}

TClass TOpenPictureDialog::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TOpenPictureDialog, TComponent>("TOpenPictureDialog")
          .Prop("FileName", TypeInfo_String(), &TOpenPictureDialog::FileName,
                &TOpenPictureDialog::SetFileName)
          .Prop("Filter", TypeInfo_String(), &TOpenPictureDialog::Filter,
                &TOpenPictureDialog::SetFilter)
          .Prop("InitialDir", TypeInfo_String(), &TOpenPictureDialog::InitialDir,
                &TOpenPictureDialog::SetInitialDir)
          .Prop("Title", TypeInfo_String(), &TOpenPictureDialog::Title,
                &TOpenPictureDialog::SetTitle)
          .Build();
  return &Meta;
}

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TComponent(AOwner) {}

TOpenPictureDialog::~TOpenPictureDialog() = default;

bool TOpenPictureDialog::Execute() {
  EnsureQtApplication();
  QFileDialog Dialog;
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The filter texts already name their patterns; Qt's copy stays hidden.
  Dialog.setOption(QFileDialog::HideNameFilterDetails);
  Dialog.setFileMode(QFileDialog::ExistingFile);
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (!FTitle.empty()) Dialog.setWindowTitle(ToQString(FTitle));
  QStringList Filters;
  for (const String& F : FilterToNameFilters(FFilter)) Filters << ToQString(F);
  if (!Filters.isEmpty()) {
    Dialog.setNameFilters(Filters);
    Dialog.selectNameFilter(Filters.front());
  }
  if (!FInitialDir.empty()) Dialog.setDirectory(ToQString(FInitialDir));
  if (!FFileName.empty()) Dialog.selectFile(ToQString(FFileName));

  auto* PreviewLabel = new QLabel(&Dialog);
  PreviewLabel->setObjectName("previewLabel");
  PreviewLabel->setFixedSize(PreviewSize, PreviewSize);
  PreviewLabel->setAlignment(Qt::AlignCenter);
  PreviewLabel->setFrameShape(QFrame::StyledPanel);
  if (auto* Grid = qobject_cast<QGridLayout*>(Dialog.layout()))
    Grid->addWidget(PreviewLabel, 0, Grid->columnCount(), Grid->rowCount(), 1);
  QObject::connect(
      &Dialog, &QFileDialog::currentChanged, PreviewLabel,
      Guarded([PreviewLabel](const QString& Path) { PreviewLabel->setPixmap(Preview(Path)); }));

  FDialog = &Dialog;
  const bool Accepted = Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty();
  FDialog = nullptr;
  if (Accepted) FFileName = FromQString(Dialog.selectedFiles().front());
  return Accepted;
}
