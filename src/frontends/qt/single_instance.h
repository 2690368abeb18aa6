#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include "shell/instance_lock.h"

namespace nq {

// At most one copy of the program per user: the first copy holds a lock file and
// listens on a local socket in the user's runtime folder; a later copy finds the
// lock taken, asks the first copy to show its keypad window, and ends.
class SingleInstance : public QObject, public InstanceLock {
    Q_OBJECT
  public:
    // `folder`: a per-user folder (the user's runtime folder by default).
    explicit SingleInstance(const QString& folder = DefaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy; it then answers the copies that follow.
    bool Acquire() override;
    // A later copy: asks the first one to show its window. False when no copy
    // answered within the time.
    bool AskFirstToShow(int timeoutMs);
    bool AskFirstToShow() override { return AskFirstToShow(kAnswerTimeoutMs); }

    static constexpr int kAnswerTimeoutMs = 2000;

    QString SocketPath() const { return folder + "/numquill.sock"; }

    static QString DefaultFolder();

  signals:
    void showRequested();

  private:
    void OnConnection();

    QString folder;
    QLockFile lock;
    QLocalServer server;
};

}  // namespace nq
