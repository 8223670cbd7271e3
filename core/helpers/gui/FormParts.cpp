/*
 * Supplies the widget builders, layout helpers and picture loading that forms have in common. Most
 * functions create or adjust a widget and leave its ownership to the Qt parent. Pictures take a
 * longer path: BeginAppPictures decodes a batch on a worker thread, the first LoadAppPicture that
 * finds its file collects the whole batch, and each load then takes its own image out. The two
 * globals behind this have no lock, so only the main thread may touch them.
 */
#include "FormParts.h"

#include "Records.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QStyle>

#include <future>
#include <optional>

QLabel* MakeLinkLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = MakeLabel(name, QString(), parent);
    l->setTextFormat(Qt::RichText);
    SetLinkText(l, text);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

void SetLinkText(QLabel* label, const QString& text)
{
    // The text is escaped so that characters such as & and < show as typed. The "#" target only
    // makes it a link; the label reports the click instead of opening anything.
    label->setText(QStringLiteral("<a href=\"#\" style=\"color:#0645ad\">%1</a>").arg(text.toHtmlEscaped()));
}

QLineEdit* MakeEdit(const char* name, int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

QComboBox* MakeCombo(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

void NameWidgets(std::initializer_list<std::pair<QWidget*, const char*>> named)
{
    for (const auto& [widget, name] : named)
        widget->setObjectName(QString::fromLatin1(name));
}

void SetDigitsOnly(QLineEdit* edit)
{
    // The edit is the validator's parent and frees it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton* MakeButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumWidth(88);
    return b;
}

QLabel* MakeInformationIcon(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("Image1"));
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    l->setPixmap(icon.pixmap(32, 32));
    l->setAlignment(Qt::AlignTop);
    return l;
}

namespace {

// Read as its name says: a reader left to guess asks every image plugin, loading each.
void readAsNamed(QImageReader& reader, const QString& path)
{
    // For "logo.png" the format is "png". A file whose content differs from its suffix fails to
    // read this way, which LoadAppPicture makes up for with a plain load.
    reader.setFileName(path);
    reader.setFormat(QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
}

using DecodedPictures = QHash<QString, QImage>;
// Set from BeginAppPictures until the batch is collected or dropped; the results then move to the
// map below, keyed by full path.
std::optional<std::future<DecodedPictures>> g_begunPictures;
DecodedPictures g_decodedPictures;

// Runs on the worker thread, so it produces QImage and leaves the QPixmap to the main thread.
DecodedPictures decodePictures(const QStringList& paths)
{
    DecodedPictures decoded;
    for (const QString& path : paths) {
        QImageReader reader;
        readAsNamed(reader, path);
        const QImage image = reader.read();
        // Left out of the result, so that LoadAppPicture finds nothing for this path and reads the
        // file itself.
        if (image.isNull())
            continue;
        // The pixel format a screen pixmap takes, so that making the pixmap copies nothing.
        decoded.insert(path, image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                           : QImage::Format_RGB32));
    }
    // The style's own small pictures are read with format detection, which loads every image plugin
    // before the first of them shows; loaded here, they are ready by then.
    if (!paths.isEmpty())
        QImageReader::imageFormat(paths.first());
    return decoded;
}

QImage takeDecodedPicture(const QString& path)
{
    // The first call waits for the whole batch, not just its own picture. A future gives its
    // result once, hence the reset.
    if (g_begunPictures) {
        g_decodedPictures = g_begunPictures->get();
        g_begunPictures.reset();
    }
    // Removes the image, so a second load of the same path reads the file; an unknown path gives a
    // null image.
    return g_decodedPictures.take(path);
}

} // namespace

void BeginAppPictures(const QStringList& files)
{
    // Ends an earlier batch first, so its leftovers do not mix with the new one.
    EndAppPictures();
    QStringList paths;
    // Must be built exactly as in LoadAppPicture, since the path is the lookup key.
    for (const QString& file : files)
        paths.append(SysInfo.AppPath + file);
    // The async policy forces a thread; a deferred task would do the decoding on the main thread
    // at collection. The paths are copied for it.
    g_begunPictures = std::async(std::launch::async, decodePictures, paths);
}

void EndAppPictures()
{
    g_begunPictures.reset(); // waits for the thread
    g_decodedPictures.clear();
}

bool LoadAppPicture(QLabel* label, const QString& file)
{
    const QString path = SysInfo.AppPath + file;
    // Returns before the label is touched, so it keeps what it showed.
    if (!QFileInfo::exists(path))
        return false;
    QPixmap picture;
    if (QImage decoded = takeDecodedPicture(path); !decoded.isNull()) {
        picture = QPixmap::fromImage(std::move(decoded));
    } else {
        QImageReader reader;
        readAsNamed(reader, path);
        picture = QPixmap::fromImageReader(&reader);
    }
    if (picture.isNull())
        picture.load(path); // a picture whose name does not say what it is
    // Set even when null: a file that exists but cannot be read clears the label and gives false.
    label->setPixmap(picture);
    return !picture.isNull();
}

QHBoxLayout* MakeButtonRow(std::initializer_list<QPushButton*> buttons)
{
    // Created without a parent; the caller must add it to a layout or widget that takes ownership.
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

void AddGridField(QGridLayout* grid, int row, int column, QLabel* label, QWidget* field)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Field column 1 puts its label in grid column 2 and its widget in 3.
    grid->addWidget(label, row, column * 2);
    grid->addWidget(field, row, column * 2 + 1);
}

void AddGridFields(QGridLayout* grid, QWidget* parent, std::initializer_list<PlacedField> fields)
{
    // Object names are read as Latin-1 but captions as UTF-8, which Chinese text needs.
    for (const PlacedField& p : fields)
        AddGridField(grid, p.row, p.column,
                     MakeLabel(QString::fromLatin1(p.name), QString::fromUtf8(p.caption), parent), p.field);
}

// Holds plain pointers, so the buttons must outlive this object.
ButtonsLocked::ButtonsLocked(QList<QPushButton*> buttons) : buttons_(std::move(buttons))
{
    for (QPushButton* b : buttons_)
        b->setEnabled(false);
}

ButtonsLocked::~ButtonsLocked()
{
    // Enables every button whatever its state was before, so pass only those that should be usable
    // afterwards.
    for (QPushButton* b : buttons_)
        b->setEnabled(true);
}

std::function<void(int, int)> ProgressTo(QProgressBar* bar)
{
    // The bar is captured as a plain pointer and must outlive the callback. The maximum goes first
    // because the bar ignores a value outside its range: row 150 of 200 would be lost on a bar
    // still ending at 100.
    return [bar](int position, int maximum) {
        bar->setMaximum(maximum);
        bar->setValue(position);
    };
}

void FocusNamed(QWidget* form, const QString& name)
{
    // findChild with an empty name would take the first child of any name.
    if (name.isEmpty())
        return;
    // With no child of that name the focus stays where it is.
    if (auto* w = form->findChild<QWidget*>(name))
        w->setFocus();
}
