#pragma once

// The navigation bar of the main window's left column: headers, each opening to a list of buttons.
// Headers open and close independently and report every change; the window's handler decides whether
// to close the others. Headers and buttons carry names (their object names) and stay reachable by name
// when hidden.

#include <QHash>
#include <QString>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace zkw::widgets {

class NavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    // Where relative icon names are found (the program's image folder).
    void setIconFolder(const QString& folder) { iconFolder_ = folder; }
    // A header at the end of the bar, closed.
    QToolButton* addHeader(const QString& name, const QString& caption);
    // A button at the end of a header's list; icon: an image file, relative to the icon folder (empty or
    // unreadable: no icon), decoded when the list is first shown.
    QToolButton* addButton(const QString& header, const QString& name, const QString& caption,
                           const QString& iconFile = {});

    QToolButton* header(const QString& name) const;
    QToolButton* button(const QString& name) const;
    QStringList headerNames() const { return order_; }
    QStringList buttonNames(const QString& header) const;

    // Opening or closing a header (also by the program) emits headerChanged once per real change.
    void setHeaderOpen(const QString& name, bool open);
    bool isHeaderOpen(const QString& name) const;
    void setHeaderVisible(const QString& name, bool visible);
    void setButtonVisible(const QString& name, bool visible);

signals:
    void headerChanged(const QString& name, bool open);
    void buttonClicked(const QString& name);

private:
    // The open lists share the height; with none open, the space below the headers stays empty.
    void fitStretch();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The icons of a header's buttons, read once.
    void loadIcons(const QString& header);

    struct Header {
        QToolButton* title = nullptr;
        QWidget* page = nullptr;
        QVBoxLayout* buttons = nullptr;
        QStringList buttonNames;
        QList<QPair<QToolButton*, QString>> pendingIcons; // button, file
    };
    QHash<QString, Header> headers_;
    QHash<QString, QToolButton*> buttons_;
    QStringList order_;
    QString iconFolder_;
    QVBoxLayout* column_;
};

} // namespace zkw::widgets
