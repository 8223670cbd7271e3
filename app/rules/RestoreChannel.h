#pragma once

// The channel through which another copy of the program asks this one to come to the front: a local
// socket named after the program in the temporary folder, open to this user only, that any local-socket
// client reaches by the name. It uses the plain socket calls because Qt's network module, needed for
// nothing else before sign-in, brings some ten libraries (Kerberos, proxy lookup) into every start.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

class RestoreChannel : public QObject {
public:
    // Each connection's first text, trimmed, goes to `onMessage`; the connection is then closed.
    RestoreChannel(const QString& name, std::function<void(const QByteArray&)> onMessage,
                   QObject* parent = nullptr);
    ~RestoreChannel() override;

    bool listening() const { return fd_ >= 0; }
    QString path() const { return path_; }
    static QString pathOf(const QString& name);

private:
    bool listen();
    bool someoneAnswers() const;
    void acceptAll();
    void readFrom(int fd, QSocketNotifier* notifier);

    QString path_;
    int fd_ = -1;
    std::function<void(const QByteArray&)> onMessage_;
};
