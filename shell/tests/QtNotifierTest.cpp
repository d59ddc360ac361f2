// The message boxes the user sees: the icon a box asks for, and the
// exclamation mark for a box that asks for none, but for the abort/retry/
// ignore and retry/cancel sets; offscreen.
#include "AppTestSupport.h"
#include "QtNotifier.h"

#include "platform/Notifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Shows one message box per row of a table and compares the icon it displays with the one expected
// for its style. Show() does not return while the box is open, so a timer queued beforehand reads
// the icon and the text from inside the box's event loop and then closes it. The values reach the
// checks after Show() through variables the timer's lambda captures by reference.
TEST(QtNotifierTest, aBoxShowsTheIconItsStyleAsksForAndTheExclamationMarkWhenItAsksForNone)
{
    EnsureApp();
    const struct {
        unsigned style;
        QMessageBox::Icon icone;
    } cas[] = {
        {platform::MB_OK, QMessageBox::Warning},
        {platform::MB_OKCANCEL, QMessageBox::Warning},
        {platform::MB_YESNOCANCEL, QMessageBox::Warning},
        {platform::MB_YESNO, QMessageBox::Warning},
        {platform::MB_ABORTRETRYIGNORE, QMessageBox::NoIcon},
        {platform::MB_RETRYCANCEL, QMessageBox::NoIcon},
        {platform::MB_OK | platform::MB_ICONWARNING, QMessageBox::Warning},
        {platform::MB_OK | platform::MB_ICONERROR, QMessageBox::Critical},
        {platform::MB_YESNO | platform::MB_ICONQUESTION, QMessageBox::Question},
        {platform::MB_OK | platform::MB_ICONINFORMATION, QMessageBox::Information},
    };
    CQtNotifier notifier;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.style);
        QMessageBox::Icon vue = QMessageBox::NoIcon;
        QString texte;
        bool montree = false;
        // A failed ASSERT_NE returns from this lambda alone, not from the test; montree then stays
        // false and the check after Show() reports it.
        QTimer::singleShot(0, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(boite, nullptr);
            montree = true;
            vue = boite->icon();
            texte = boite->text();
            boite->reject();
        });
        notifier.Show("Le format de fichier n'est pas valide", c.style, 0);
        EXPECT_TRUE(montree);
        EXPECT_EQ(vue, c.icone);
        EXPECT_EQ(texte, "Le format de fichier n'est pas valide");
    }
}

} // namespace
