#include "frontends/qt/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace nq {

namespace {

const QByteArray kShowRequest = "show\n";

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), folder(folder), lock(folder + "/numquill.lock") {
    // Only a dead owner makes the lock stale, never its age.
    lock.setStaleLockTime(0);
    connect(&server, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

SingleInstance::~SingleInstance() {
    server.close();
    if (lock.isLocked()) {
        lock.unlock();
    }
}

QString SingleInstance::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/numquill";
}

bool SingleInstance::Acquire() {
    QDir().mkpath(folder);
    if (!lock.tryLock(0)) {
        return false;
    }
    // The lock is ours, so any socket file left is from a copy that died.
    QLocalServer::removeServer(SocketPath());
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.listen(SocketPath());
    return true;
}

bool SingleInstance::AskFirstToShow(int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    // The first copy may be between taking the lock and listening: try again a while.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(200)) {
            socket.write(kShowRequest);
            const bool sent = socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            return sent;
        }
        if (waited.elapsed() >= timeoutMs) {
            return false;
        }
        QThread::msleep(100);
    }
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto read = [this, socket] {
            if (socket->readAll().contains(kShowRequest.trimmed())) {
                emit showRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        if (socket->bytesAvailable() > 0) {
            read();
        }
    }
}

}  // namespace nq
