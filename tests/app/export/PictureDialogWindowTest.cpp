// The picture's save dialog as the user meets it: where it opens, and that replacing a file is
// always asked, also for a name typed without ".png".

#include "app/listbox/CoordinateMemo.h"
#include "tests/app/WindowFixture.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

namespace skribel {
namespace {

class PictureDialogTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        oldHome_ = qgetenv("HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        std::filesystem::create_directory(folder.path("home"));
        qputenv("HOME", QByteArray::fromStdString(folder.path("home")));
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        qputenv("HOME", oldHome_);
        if (!oldConfig_.isEmpty()) qputenv("XDG_CONFIG_HOME", oldConfig_);
        WindowTest::TearDown();
    }

    static QString path(const std::string& name) { return QString::fromStdString(name); }

    // Runs act on the modal window of type T as soon as one is open, from the event loop it runs.
    template <typename T>
    static void whenOpen(const std::function<void(T&)>& act) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                act(*window);
            }
        });
        poll->start(10);
    }

    // Ctrl+S as the user presses it; drive gets the dialog once it is open and must close it.
    void inDialog(TForm1& f, const std::function<void(QFileDialog&)>& drive) {
        f.activateWindow(); // back from the dialog before
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        bool driven = false;
        whenOpen<QFileDialog>([&](QFileDialog& dialog) {
            drive(dialog);
            driven = true;
        });
        QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(driven) << "no file dialog";
    }

    // Types name into the dialog's file name field and presses Enter.
    static void enter(QFileDialog& dialog, const QString& name) {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QByteArray oldHome_, oldConfig_;
};

TEST_F(PictureDialogTest, ANameWithoutItsSuffixIsAskedAboutBeforeItsPngIsReplaced) {
    folder.write("old.png", "my old picture");
    TForm1& f = open();
    QString question;
    inDialog(f, [&](QFileDialog& dialog) {
        dialog.setDirectory(path(folder.path()));
        whenOpen<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            box.button(QMessageBox::No)->click();
        });
        enter(dialog, QStringLiteral("old"));
        EXPECT_TRUE(dialog.isVisible()) << "answering no must leave the dialog open";
        dialog.reject();
    });
    EXPECT_TRUE(question.contains(QStringLiteral("old.png")))
        << "replaced without a question: " << question.toStdString();
    EXPECT_EQ(folder.read("old.png"), "my old picture");
}

TEST_F(PictureDialogTest, OpensInThePicturesFolderElseHomeThenInTheFolderLastUsed) {
    TForm1& f = open();
    const auto opensIn = [&](const std::string& expected) {
        inDialog(f, [&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.directory().absolutePath(), path(expected));
            dialog.reject();
        });
    };
    {
        SCOPED_TRACE("no pictures folder");
        opensIn(folder.path("home"));
    }
    std::filesystem::create_directory(folder.path("home/Pictures"));
    {
        SCOPED_TRACE("the pictures folder");
        opensIn(folder.path("home/Pictures"));
    }
    std::filesystem::create_directory(folder.path("elsewhere"));
    inDialog(f, [&](QFileDialog& dialog) { enter(dialog, path(folder.path("elsewhere/boat"))); });
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path("elsewhere/boat.png")));
    {
        SCOPED_TRACE("the folder last used");
        opensIn(folder.path("elsewhere"));
    }
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"elsewhere", "home"})) << "nothing in the program's folder";
}

TEST_F(PictureDialogTest, QtsOwnTextsAreRussianAsTheWindowIs) {
    TForm1& f = open();
    inDialog(f, [&](QFileDialog& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        dialog.reject();
    });
}

} // namespace
} // namespace skribel
