// A stand-in notification service for the end-to-end tests: owns
// org.freedesktop.Notifications on the session bus and prints each Notify
// call's summary and body, one line each, tab between.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QTextStream>
#include <QVariantMap>

class Notifications : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  explicit Notifications(QObject* parent) : QDBusAbstractAdaptor(parent) {}

 public slots:
  uint Notify(const QString& /*appName*/, uint /*replacesId*/, const QString& /*icon*/,
              const QString& summary, const QString& body, const QStringList& /*actions*/,
              const QVariantMap& /*hints*/, int /*timeout*/) {
    QTextStream(stdout) << summary << '\t' << body << Qt::endl;
    return ++id_;
  }

 private:
  uint id_ = 0;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QObject service;
  new Notifications(&service);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject("/org/freedesktop/Notifications", &service) ||
      !bus.registerService("org.freedesktop.Notifications")) {
    return 1;
  }
  QTextStream(stdout) << "ready" << Qt::endl;
  return app.exec();
}

#include "notification_service.moc"
