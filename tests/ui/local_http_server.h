// A one-purpose HTTP server on 127.0.0.1 for tests: answers every POST with
// a fixed status and body, and records the request bodies it received.
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// Runs on the test's own thread, so requests are served only while the test lets the event loop
// run, as the QTRY macros do.
class LocalHttpServer : public QObject {
 public:
  LocalHttpServer() {
    // Port 0 lets the system pick a free port, which url() then reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }

  QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api/contact").arg(server_.serverPort())); }
  void reply(int status, const QByteArray& body) {
    status_ = status;
    body_ = body;
  }
  const QList<QByteArray>& requests() const { return requests_; }

 private:
  void serve(QTcpSocket* socket) {
    // A request may arrive in several pieces, so bytes are gathered per socket until the request
    // is complete.
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    qsizetype length = 0;
    for (const QByteArray& line : buffer.left(headerEnd).split('\n')) {
      if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n". With headerEnd at 100 and a length of 20, 124 bytes
    // are needed.
    if (buffer.size() < headerEnd + 4 + length) return;
    requests_ << buffer.mid(headerEnd + 4, length);
    buffers_.remove(socket);
    socket->write("HTTP/1.1 " + QByteArray::number(status_) + " X\r\nContent-Type: application/json\r\n" +
                  "Content-Length: " + QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
    // Closes after the pending reply has been written; the disconnected signal then deletes the
    // socket.
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  QHash<QTcpSocket*, QByteArray> buffers_;
  QList<QByteArray> requests_;
  int status_ = 200;
  QByteArray body_;
};
