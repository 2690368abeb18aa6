#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace nq {

// SIGTERM, SIGINT and SIGHUP turned into an event of the event loop, so that the
// program ends through its real exit (NumLock off, settings saved) when it is
// told to end.
class QuitSignals : public QObject {
    Q_OBJECT
  public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

  signals:
    void quitRequested();

  private:
    std::unique_ptr<QSocketNotifier> notifier;
};

}  // namespace nq
