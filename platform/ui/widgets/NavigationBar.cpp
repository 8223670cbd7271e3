/*
 * Builds a column of checkable header buttons, each followed by a scrolling page of named buttons.
 * A click or setHeaderOpen toggles the header's title, and its toggled handler shows or hides the
 * page, turns the arrow, refits the height and emits headerChanged. Icon files wait in the
 * header's pendingIcons until the event filter sees the page shown. Lookups by name go through two
 * hashes, and inserts count on the trailing stretch being the last layout item.
 */
#include "NavigationBar.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace zkw::widgets {

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NavigationBar"));
    // As an outlook bar: the headers stay in view, the open header's list takes the rest of the height
    // and scrolls on its own; with every header closed the headers sit at the top.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(1);
    // Stays the last item; addHeader inserts before it and fitStretch addresses it as count() - 1.
    column_->addStretch(1);
    setStyleSheet(QStringLiteral(
        "QToolButton[navHeader=\"true\"] { text-align: left; padding: 4px 8px; font-weight: bold;"
        " border: 1px solid #8fa9cc; border-radius: 2px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fd, stop:1 #cbdcf2); }"
        "QToolButton[navHeader=\"true\"]:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #fdf2d5, stop:1 #f7d88f); border-color: #c9a24a; }"
        "QWidget#navPage { background: #ffffff; }"
        "QToolButton[navButton=\"true\"] { border: none; padding: 4px; }"
        "QToolButton[navButton=\"true\"]:hover { background: #e5eefa; border-radius: 3px; }"));
}

QToolButton* NavigationBar::addHeader(const QString& name, const QString& caption)
{
    // A repeated name returns the existing header and ignores the new caption.
    if (headers_.contains(name))
        return headers_[name].title;
    Header h;
    h.title = new QToolButton(this);
    h.title->setObjectName(name);
    h.title->setProperty("navHeader", true);
    h.title->setText(caption);
    h.title->setCheckable(true);
    h.title->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    h.title->setArrowType(Qt::RightArrow);
    h.title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* page = new QScrollArea(this);
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(page);
    content->setObjectName(QStringLiteral("navPage"));
    content->setAttribute(Qt::WA_StyledBackground);
    h.buttons = new QVBoxLayout(content);
    h.buttons->setContentsMargins(4, 6, 4, 6);
    h.buttons->setSpacing(4);
    h.buttons->addStretch(1);
    page->setWidget(content);
    page->hide();
    page->installEventFilter(this);
    h.page = page;
    const int at = column_->count() - 1; // before the stretch
    column_->insertWidget(at, h.title);
    column_->insertWidget(at + 1, h.page, 1);
    // The lambda looks the entry up by name because a reference into the hash could dangle after
    // later inserts. toggled fires on a real change of state, so setting the same state again
    // emits nothing.
    connect(h.title, &QToolButton::toggled, this, [this, name](bool open) {
        Header& header = headers_[name];
        // A hidden header keeps its page hidden even when opened. Unlike isVisible(), isHidden()
        // is false for a title whose window is not shown yet.
        header.page->setVisible(open && !header.title->isHidden());
        header.title->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        fitStretch();
        emit headerChanged(name, open);
    });
    headers_.insert(name, h);
    order_ << name;
    return h.title;
}

QToolButton* NavigationBar::addButton(const QString& header, const QString& name, const QString& caption,
                                      const QString& iconFile)
{
    auto it = headers_.find(header);
    // A name already in use gives its existing button, whichever header is asked for; a new name
    // under an unknown header gives null.
    if (it == headers_.end() || buttons_.contains(name))
        return buttons_.value(name);
    auto* b = new QToolButton(it->buttons->parentWidget());
    b->setObjectName(name);
    b->setProperty("navButton", true);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString iconPath = QDir(iconFolder_).filePath(iconFile);
    if (!iconFile.isEmpty() && QFileInfo(iconPath).isFile()) {
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        it->pendingIcons.append({b, iconPath});
        // The page is already on screen, so no Show event is due that would load the icon.
        if (it->page->isVisible())
            loadIcons(header);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    it->buttons->insertWidget(it->buttons->count() - 1, b); // above the list's stretch
    it->buttonNames << name;
    buttons_.insert(name, b);
    connect(b, &QToolButton::clicked, this, [this, name] { emit buttonClicked(name); });
    return b;
}

// An unknown name yields a default Header, whose title is null.
QToolButton* NavigationBar::header(const QString& name) const { return headers_.value(name).title; }

QToolButton* NavigationBar::button(const QString& name) const { return buttons_.value(name); }

QStringList NavigationBar::buttonNames(const QString& header) const { return headers_.value(header).buttonNames; }

void NavigationBar::setHeaderOpen(const QString& name, bool open)
{
    if (QToolButton* t = header(name))
        t->setChecked(open);
}

bool NavigationBar::isHeaderOpen(const QString& name) const
{
    const QToolButton* t = header(name);
    return t && t->isChecked();
}

void NavigationBar::setHeaderVisible(const QString& name, bool visible)
{
    auto it = headers_.find(name);
    if (it == headers_.end())
        return;
    it->title->setVisible(visible);
    // The checked state is untouched, so an open header comes back open, and headerChanged is not
    // emitted.
    it->page->setVisible(visible && it->title->isChecked());
    fitStretch();
}

void NavigationBar::fitStretch()
{
    bool anyPage = false;
    for (const Header& h : std::as_const(headers_))
        anyPage = anyPage || !h.page->isHidden();
    // Pages have stretch 1, so a 1 here would take an equal share away from an open list.
    column_->setStretch(column_->count() - 1, anyPage ? 0 : 1);
}

bool NavigationBar::eventFilter(QObject* watched, QEvent* event)
{
    // loadIcons leaves the hash's entries in place, so calling it inside this loop keeps the
    // iterator valid.
    if (event->type() == QEvent::Show)
        for (auto it = headers_.begin(); it != headers_.end(); ++it)
            if (it->page == watched)
                loadIcons(it.key());
    return QWidget::eventFilter(watched, event);
}

void NavigationBar::loadIcons(const QString& header)
{
    auto it = headers_.find(header);
    if (it == headers_.end())
        return;
    // Taking the list out first leaves it empty, so later shows read no file again.
    const auto pending = std::exchange(it->pendingIcons, {});
    for (const auto& [button, file] : pending) {
        const QPixmap icon(file);
        // The file exists but does not decode: fall back to the text, since addButton had set the
        // text-under-icon style.
        if (icon.isNull())
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        else
            button->setIcon(QIcon(icon));
    }
}

void NavigationBar::setButtonVisible(const QString& name, bool visible)
{
    if (QToolButton* b = button(name))
        b->setVisible(visible);
}

} // namespace zkw::widgets
