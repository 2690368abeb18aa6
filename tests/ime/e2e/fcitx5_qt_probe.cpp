// A Qt text field that writes its text to a file on every change, for the end-to-end
// tests of the input method in Qt applications. Usage: fcitx5_qt_probe OUTPUT_FILE
#include <QApplication>
#include <QPlainTextEdit>
#include <QSaveFile>

namespace {

void Write(const QString& file, const QString& text) {
    QSaveFile out(file);  // renamed into place: a reader never sees half of it
    if (out.open(QIODevice::WriteOnly)) {
        out.write(text.toUtf8());
        out.commit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    Write(file, QString());
    QPlainTextEdit view;
    view.setWindowTitle("numquill probe");
    QObject::connect(&view, &QPlainTextEdit::textChanged, [&] { Write(file, view.toPlainText()); });
    view.resize(600, 300);
    view.show();
    view.setFocus();
    return QApplication::exec();
}
