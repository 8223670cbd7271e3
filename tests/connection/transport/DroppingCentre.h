/*
 * Runs a small HTTPS server on the loopback interface for tests of resending and reconnecting.
 * start() opens the listener and launches an accept thread, which gives each connection a worker
 * thread of its own. The workers share one request log, and a request's place in that log decides
 * both its reply and whether it is dropped. stop() ends the threads in the reverse order of
 * dependence: acceptor first, then workers, then the listener and TLS context they use.
 */
#pragma once

// A TLS stand-in that answers requests in turn from a list and, at request number `dropAt`, reads the
// request and closes the connection without a word: what a centre does when it drops a kept-alive
// connection after taking a request. Every request read is recorded, resent ones included.

#include "ServerPki.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace zkwtest {

// Requests are numbered from 1 across all connections. With dropAt 2, the first request gets the
// first reply, the second is logged and cut off, and a resend on a new connection is number 3 and
// gets the third reply. A dropAt of 0 drops nothing.
class DroppingCentre {
public:
    DroppingCentre(const zkw::fake::ServerPki& pki, QList<QByteArray> replies, int dropAt)
        : pki_(pki), replies_(std::move(replies)), dropAt_(dropAt)
    {
    }
    ~DroppingCentre() { stop(); }
    DroppingCentre(const DroppingCentre&) = delete;
    DroppingCentre& operator=(const DroppingCentre&) = delete;

    // Returns false if the certificate, key or socket cannot be set up; whatever was opened by
    // then is released by stop().
    bool start()
    {
        ctx_ = SSL_CTX_new(TLS_server_method());
        if (!ctx_ || SSL_CTX_use_certificate_chain_file(ctx_, pki_.certFile.toLocal8Bit().constData()) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx_, pki_.keyFile.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1)
            return false;
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        // The port in the address is 0, so the system picks a free one, and getsockname() reads
        // back which.
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return false;
        port_ = ntohs(a.sin_port);
        // Started last, because the thread uses the context and listener set above.
        acceptor_ = std::thread([this] { acceptLoop(); });
        return true;
    }
    void stop()
    {
        stopping_ = true;
        // Once the acceptor has ended, no worker can be added, so the list can be walked below
        // without the lock.
        if (acceptor_.joinable())
            acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            // Wakes workers blocked in a read. The lock is released before they are joined, since
            // a worker may need it to log a request.
            for (int fd : clients_)
                ::shutdown(fd, SHUT_RDWR);
        }
        for (std::thread& t : workers_)
            if (t.joinable())
                t.join();
        workers_.clear();
        if (listener_ >= 0)
            ::close(listener_);
        listener_ = -1;
        if (ctx_)
            SSL_CTX_free(ctx_);
        ctx_ = nullptr;
    }

    QString baseUrl() const { return QStringLiteral("https://localhost:%1").arg(port_); }
    // The request lines read ("GET /path?query HTTP/1.1"), in order.
    QStringList requests() const
    {
        std::lock_guard lock(mutex_);
        return log_;
    }

private:
    void acceptLoop()
    {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            // The 50 ms limit lets the loop notice stopping_; a bare accept() could block for
            // good.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            std::lock_guard lock(mutex_);
            clients_.push_back(fd);
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }
    // Appends up to 4096 decrypted bytes, which may be part of a request or run into the next one.
    // False means the connection ended or failed.
    static bool readMore(SSL* ssl, QByteArray& buffer)
    {
        char chunk[4096];
        const int n = SSL_read(ssl, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        buffer.append(chunk, n);
        return true;
    }
    void serve(int fd)
    {
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, fd);
        // Lives as long as the connection, so bytes read past one request are kept for the next.
        QByteArray buffer;
        if (SSL_accept(ssl) == 1) {
            while (!stopping_) {
                qsizetype end;
                bool open = true;
                while ((end = buffer.indexOf("\r\n\r\n")) < 0 && (open = readMore(ssl, buffer))) {
                }
                if (!open)
                    break;
                const QByteArray head = buffer.left(end);
                qsizetype length = 0;
                // Header names are matched in lower case, and trimming removes the carriage return
                // left by the split. Without the header the length stays 0.
                for (const QByteArray& line : head.split('\n'))
                    if (line.trimmed().toLower().startsWith("content-length:"))
                        length = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
                // The 4 is the blank line's length: with the head ending at 100 and a body of 12,
                // the request is complete at 116 bytes.
                while (buffer.size() < end + 4 + length && (open = readMore(ssl, buffer))) {
                }
                if (!open)
                    break;
                buffer.remove(0, end + 4 + length);
                int number;
                {
                    // Logging and numbering share one lock, so two connections cannot get the same
                    // number.
                    std::lock_guard lock(mutex_);
                    log_ << QString::fromUtf8(head.left(head.indexOf("\r\n")));
                    number = int(log_.size());
                }
                if (number == dropAt_)
                    break; // read, and gone without an answer
                // Requests beyond the list repeat the last reply: with two replies, request 5 gets
                // the second. An empty list gives an empty body.
                const QByteArray body = replies_.value(number - 1, replies_.isEmpty() ? QByteArray() : replies_.last());
                const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                                         QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body;
                if (SSL_write(ssl, reply.constData(), int(reply.size())) <= 0)
                    break;
            }
        }
        // No TLS shutdown is sent first, so the client sees the connection simply end. SSL_free()
        // does not close a descriptor given by SSL_set_fd(), hence the separate close.
        SSL_free(ssl);
        ::close(fd);
    }

    zkw::fake::ServerPki pki_;
    QList<QByteArray> replies_;
    int dropAt_;
    SSL_CTX* ctx_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    // Set by stop() and not reset, so an object serves for one start only.
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> workers_;
    std::vector<int> clients_;
    // Guards log_ and clients_; mutable so that the const requests() can lock it.
    mutable std::mutex mutex_;
    QStringList log_;
};

} // namespace zkwtest
