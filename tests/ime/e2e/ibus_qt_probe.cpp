// A Qt text field that writes its text to a file on every change, for the input
// method's end-to-end tests (Qt reaches IBus through its own input-context plugin).
//   ibus_qt_probe OUTPUT_FILE
#include <QApplication>
#include <QPlainTextEdit>
#include <QSaveFile>

namespace {

void Write(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
        file.commit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QPlainTextEdit edit;
    edit.setWindowTitle("numquill qt probe");
    edit.resize(600, 300);
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] { Write(out, edit.toPlainText()); });
    Write(out, QString());
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    return app.exec();
}
