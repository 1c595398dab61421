// SPDX-License-Identifier: Apache-2.0
// Keys, signing and testing in the real window, by keys and mouse.
#include "tests/host/MainFrameFixture.h"
#include "tests/host/NewKey.h"

#include "host/window/hoDetailsDialog.h"
#include "host/window/hoDocumentDropTarget.h"
#include "host/window/hoProgressDialog.h"
#include "host/window/hoStateIcons.h"

#include <gmock/gmock.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

class Signing : public MainFrameFixture
{
protected:
    void drop(const std::string& path)
    {
        static_cast<hoDocumentDropTarget*>(_pFrame->GetDropTarget())->drop("file://" + path + "\r\n");
        settle();
    }
    void startWithKey()
    {
        start({"countersign-desktop", _folder.write("a.txt", "first"), _folder.write("b.txt", "second"),
               _folder.write("c.txt", "third")});
        dropNewKey();
    }
    std::string message() const { return _pFrame->workMessage()._line.utf8_string(); }
};
}  // namespace

TEST_F(Signing, NeedsAKey)
{
    start({"countersign-desktop", _folder.write("a.txt", "x"), _folder.write("b.txt", "x")});
    _folder.write("b.txt.sig", "00");
    openAskedFor(_folder.path("b.txt"));
    EXPECT_THAT(rows(1), ElementsAre("Not signed", "No key loaded"));
    EXPECT_EQ(status(1), "No key");
    tsPressKeys("ctrl+s");
    // Comes after it.
    tsPressKeys("ctrl+a");
    tsRunUntil("all is selected", [this] { return selectedRows().size() == 2; });
    EXPECT_FALSE(_pFrame->isAtWork());
    EXPECT_FALSE(std::filesystem::exists(_folder.path("a.txt.sig")));
}

TEST_F(Signing, SignsAndTestsByKeys)
{
    startWithKey();
    EXPECT_THAT(status(1), testing::MatchesRegex("1024-bit private key [0-9a-f]{8}, mine.pem"));
    work("ctrl+s");
    EXPECT_THAT(rows(1), ElementsAre("Signed by me", "Signed by me", "Signed by me"));
    EXPECT_EQ(message(), "3 documents: 3 signed.");

    // Another document, a tampered one, and one alone.
    _folder.write("b.txt", "sedond");
    _folder.write("d.txt", "x");
    openAskedFor(_folder.path("d.txt"));
    work("ctrl+shift+t");
    EXPECT_THAT(rows(1), ElementsAre("Signed by me", "Bad", "Signed by me", "Not signed"));
    EXPECT_EQ(message(), "4 documents: 2 good, 1 bad, 1 not signed.");
    EXPECT_EQ(_pFrame->workMessage()._tone, hoSummaryTone::NotWell);
    EXPECT_THAT(_pFrame->workMessage()._details.utf8_string(),
                HasSubstr(_folder.path("b.txt") + "\n    bad: the document is not the one"));

    openAskedFor(_folder.path("a.txt"));
    work("ctrl+t");
    EXPECT_EQ(message(), "1 document: 1 good.");
}

TEST_F(Signing, TellsWeakSignaturesThoseOfOthersAndNone)
{
    startWithKey();
    work("ctrl+shift+s");
    const std::string signature = _folder.read("a.txt.sig");
    _folder.write("a.txt.sig", signature.substr(0, signature.find('\n') + 1));
    _folder.write("b.txt.sig", "untrusted comment: of another program\nRWQ=\n");
    _folder.write("c.txt.sig", signature.substr(0, 300) + "\n");
    work("ctrl+shift+t");
    EXPECT_THAT(rows(1), ElementsAre("Weak", "Not a signature", "Not a signature"));
    EXPECT_EQ(message(), "3 documents: 1 weak, 2 without a signature that can be read.");
    EXPECT_EQ(_pFrame->workMessage()._tone, hoSummaryTone::NotWell);
    const std::string details = _pFrame->workMessage()._details.utf8_string();
    EXPECT_THAT(details, HasSubstr("weak: its exclusive-or digest holds"));
    EXPECT_THAT(details, HasSubstr("not a signature: it is a signature of signify"));
    EXPECT_THAT(details, HasSubstr("not a signature: its second line is damaged"));

    // What others have written is not replaced.
    std::filesystem::remove(_folder.path("a.txt.sig"));
    work("ctrl+shift+s");
    EXPECT_THAT(_folder.read("b.txt.sig"), testing::StartsWith("untrusted"));
    EXPECT_THAT(_pFrame->workMessage()._details.utf8_string(), HasSubstr("never overwritten"));
}

TEST_F(Signing, AsksBeforeItSignsWeakly)
{
    start();
    const std::string keyPath = _folder.write("small.pem", newKeyText(512));
    std::filesystem::permissions(keyPath, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    drop(keyPath);
    tsRunUntil("the key is loaded", [this] { return _pFrame->keys().canSign(); });
    openAskedFor(_folder.write("a.txt", "first"));
    settle();
    // Return takes the button that the keyboard is on at first.
    for (const std::string& answer : std::vector<std::string>{"Return", "Escape", "alt+w"})
    {
        tsScript script;
        script.waitUntil("the question is there", [this] { return isAnotherWindowActive(); })
            .perform("answer", [&] { tsPressKeys(answer); })
            .start();
        tsPressKeys("ctrl+shift+s");
        tsRunUntil("the question is answered",
                   [&] { return script.isFinished() && !isAnotherWindowActive() && !_pFrame->isAtWork(); });
        settle();
        EXPECT_EQ(std::filesystem::exists(_folder.path("a.txt.sig")), answer == "alt+w") << answer;
    }
    EXPECT_THAT(rows(1), ElementsAre("Weak"));
    EXPECT_EQ(message(), "1 document: 1 signed.");
}

TEST_F(Signing, TellsStatesByShapesToo)
{
    const wxVector<wxBitmapBundle> icons = hoStateIcons();
    ASSERT_EQ(icons.size(), 11U);
    // What is left of a picture without its colours: where it is opaque, and how bright.
    std::vector<std::string> shapes;
    for (const wxBitmapBundle& icon : icons)
    {
        const wxImage image = icon.GetBitmap(wxSize(16, 16)).ConvertToImage();
        ASSERT_TRUE(image.HasAlpha());
        const auto darkest = [&](int i)
        {
            const unsigned char* const pPixel = image.GetData() + 3 * i;
            return static_cast<int>(std::min({pPixel[0], pPixel[1], pPixel[2]}));
        };
        // How white a pixel is between the colour and white, whatever the colour.
        int colour = 255;
        for (int i = 0; i < 16 * 16; ++i)
        {
            colour = image.GetAlpha(i % 16, i / 16) < 128 ? colour : std::min(colour, darkest(i));
        }
        std::string shape;
        for (int i = 0; i < 16 * 16; ++i)
        {
            const int alpha = image.GetAlpha(i % 16, i / 16);
            shape += alpha < 128 ? ' ' : 2 * (darkest(i) - colour) > 255 - colour ? '#' : '+';
        }
        EXPECT_NE(shape, std::string(16 * 16, ' '));
        shapes.push_back(shape);
    }
    for (std::size_t one = 0; one < shapes.size(); ++one)
    {
        for (std::size_t other = 0; other < one; ++other)
        {
            int different = 0;
            for (std::size_t i = 0; i < shapes[one].size(); ++i)
            {
                different += shapes[one][i] != shapes[other][i] ? 1 : 0;
            }
            // Not by a rounding at their edges.
            EXPECT_GT(different, 12) << one << " and " << other;
        }
    }
}

TEST_F(Signing, AsksBeforeItReplacesSignatures)
{
    startWithKey();
    const std::string oldSignature = "00000078" + std::string(256, '0') + "\n";
    _folder.write("a.txt.sig", oldSignature);
    openAskedFor(_folder.path("b.txt"));
    for (const std::string& answer : std::vector<std::string>{"Return", "Escape", "alt+k", "alt+r"})
    {
        tsScript script;
        script.waitUntil("the question is there", [this] { return isAnotherWindowActive(); })
            .perform("answer", [&] { tsPressKeys(answer); })
            .start();
        tsPressKeys("ctrl+shift+s");
        tsRunUntil("the question is answered",
                   [&] { return script.isFinished() && !isAnotherWindowActive() && !_pFrame->isAtWork(); });
        settle();
        const bool isReplaced = answer == "alt+r";
        EXPECT_EQ(_folder.read("a.txt.sig") == oldSignature, !isReplaced) << answer;
        EXPECT_EQ(std::filesystem::exists(_folder.path("b.txt.sig")), answer == "alt+k" || isReplaced) << answer;
        if (!isReplaced)
        {
            std::filesystem::remove(_folder.path("b.txt.sig"));
        }
    }
    EXPECT_EQ(message(), "3 documents: 3 signed.");
}

TEST_F(Signing, ReplacesNoSignatureByReturnWhereAllAreSigned)
{
    startWithKey();
    work("ctrl+shift+s");
    const std::string signature = _folder.read("b.txt.sig");
    _folder.write("b.txt", "sedond");
    work("ctrl+shift+t");
    for (const char* answer : {"Return", "Escape", "alt+r"})
    {
        tsScript script;
        script.waitUntil("the question is there", [this] { return isAnotherWindowActive(); })
            .perform("answer", [&] { tsPressKeys(answer); })
            .start();
        tsPressKeys("ctrl+shift+s");
        tsRunUntil("the question is answered",
                   [&] { return script.isFinished() && !isAnotherWindowActive() && !_pFrame->isAtWork(); });
        settle();
        EXPECT_EQ(_folder.read("b.txt.sig") == signature, answer != std::string("alt+r")) << answer;
    }
    EXPECT_EQ(message(), "3 documents: 3 signed.");
}

TEST_F(Signing, DoesNothingByTheSelectionsCommandWhenNothingIsSelected)
{
    startWithKey();
    list().select({});
    tsRunUntil("nothing is selected", [this] { return selectedRows().empty(); });
    tsPressKeys("ctrl+s");
    // Comes after it.
    choose("alt+s", "Escape");
    tsRunUntil("the menu is closed", [this] { return tsHasKeyboard(*_pFrame); });
    tsRunUntil("it is said why", [this] { return status(0) == "No document is selected."; });
    EXPECT_FALSE(_pFrame->isAtWork());
    EXPECT_FALSE(std::filesystem::exists(_folder.path("a.txt.sig")));
    tsPressKeys("ctrl+a");
    tsRunUntil("it is no longer said", [this] { return status(0).empty(); });
    work("ctrl+shift+s");
    EXPECT_EQ(message(), "3 documents: 3 signed.");
}

TEST_F(Signing, TakesAResultBackThatIsNoLongerTrue)
{
    startWithKey();
    work("ctrl+shift+s");
    settle();
    EXPECT_NE(message(), "");
    _folder.write("a.txt", "other");
    tsRunUntil("the result is gone", [this] { return message().empty(); });
    EXPECT_EQ(rows(1)[0], "Changed since");
    work("ctrl+shift+t");
    _pFrame->setKeys(hoKeyRing());
    EXPECT_EQ(message(), "") << "of another key";
}

TEST_F(Signing, APublicKeyTests)
{
    startWithKey();
    work("ctrl+shift+s");
    const std::string mine = newKeyText(512, true);
    drop(_folder.write("theirs.pem", mine));
    EXPECT_THAT(status(1), HasSubstr("1024-bit private key"));
    EXPECT_THAT(status(1), HasSubstr("512-bit public key"));
    // What was found under other keys is not shown under these.
    EXPECT_THAT(rows(1), ElementsAre("Not tested", "Not tested", "Not tested"));
    choose("alt+k", "f");
    tsRunUntil("the keys are gone", [this] { return !_pFrame->keys().canTest(); });
    drop(_folder.path("theirs.pem"));
    work("ctrl+shift+t");
    EXPECT_THAT(rows(1), ElementsAre("Another key", "Another key", "Another key"));
}

TEST_F(Signing, SeesDocumentsChangeAndGoAndComeBack)
{
    startWithKey();
    work("ctrl+shift+s");
    _folder.write("a.txt", "other");
    tsRunUntil("a change is seen", [this] { return rows(1)[0] == "Changed since" && rows(2)[0] == "5 bytes"; });
    std::filesystem::remove(_folder.path("b.txt"));
    tsRunUntil("a removal is seen", [this] { return rows(1)[1] == "Missing"; });
    _folder.write("b.txt", "second");
    tsRunUntil("a return is seen", [this] { return rows(1)[1] == "Not tested"; });
    _folder.write("c.txt.sig", "00");
    tsRunUntil("another signature is seen", [this] { return rows(1)[2] == "Changed since"; });
    std::filesystem::remove(_folder.path("b.txt.sig"));
    tsRunUntil("the loss of a signature is seen", [this] { return rows(1)[1] == "Not signed"; });
    EXPECT_THAT(rows(1), ElementsAre("Changed since", "Not signed", "Changed since"));
}

TEST_F(Signing, SeesAFolderGoAndComeBack)
{
    start();
    std::filesystem::create_directory(_folder.path("folder"));
    openAskedFor(_folder.write("folder/\xff.txt", "x"));
    settle();
    std::filesystem::rename(_folder.path("folder"), _folder.path("elsewhere"));
    // Nothing in the folder itself tells of this; the next event or the window's activation does.
    wxActivateEvent activation(wxEVT_ACTIVATE, true);
    _pFrame->ProcessWindowEvent(activation);
    tsRunUntil("the loss is seen", [this] { return rows(1)[0] == "Missing"; });
    std::filesystem::rename(_folder.path("elsewhere"), _folder.path("folder"));
    _pFrame->ProcessWindowEvent(activation);
    tsRunUntil("the return is seen", [this] { return rows(1)[0] == "Not signed"; });
    _folder.write("folder/\xff.txt", "longer");
    tsRunUntil("it is watched again", [this] { return rows(2)[0] == "6 bytes"; });
}

TEST_F(Signing, AsksForThePassphraseUntilItFits)
{
    start();
    const std::string path = _folder.write("locked.pem", newKeyText(512, false, "open sesame"));
    tsScript script;
    const auto isAsking = [](const char* question)
    {
        const auto* pDialog = dynamic_cast<wxTopLevelWindow*>(tsTopModalDialog());
        if (pDialog == nullptr || !tsHasKeyboard(*pDialog))
        {
            return false;
        }
        for (const wxWindow* pChild : pDialog->GetChildren())
        {
            if (pChild->GetLabel().Contains(question))
            {
                return true;
            }
        }
        return false;
    };
    script
        .waitUntil("the file dialog has the keyboard",
                   []
                   {
                       std::string title;
                       tsRunProgram({"xdotool", "getactivewindow", "getwindowname"}, &title);
                       return title == "Load a private key\n";
                   })
        .perform("paste the path", [&] { tsPaste(path); })
        .perform("choose it", [] { tsPressKeys("Return"); })
        .waitUntil("the passphrase is asked for", [&] { return isAsking("Passphrase of locked.pem"); })
        .perform("give a wrong one", [] { tsType("wrong"); })
        .perform("press Return", [] { tsPressKeys("Return"); })
        .waitUntil("it is asked for again", [&] { return isAsking("Wrong passphrase"); })
        .perform("give the right one", [] { tsType("open sesame"); })
        .perform("press Return", [] { tsPressKeys("Return"); })
        .start();
    tsPressKeys("ctrl+k");
    tsRunUntil("the key is loaded", [this] { return _pFrame->keys().canSign(); });
    EXPECT_TRUE(script.isFinished());
    settle();
    EXPECT_THAT(status(1), HasSubstr("512-bit private key"));
}

TEST_F(Signing, SaysWhyAKeyIsNotLoaded)
{
    start();
    tsScript script;
    script.waitUntil("the message is there", [this] { return isAnotherWindowActive(); })
        .perform("close it", [] { tsPressKeys("Escape"); })
        .start();
    drop(_folder.write("damaged", "-----BEGIN PRIVATE KEY-----\nnothing\n-----END PRIVATE KEY-----\n"));
    tsRunUntil("the message is gone", [&] { return script.isFinished() && !isAnotherWindowActive(); });
    EXPECT_FALSE(_pFrame->keys().canTest());

    hoKeyFileFacts facts;
    facts._problem = hoKeyFileProblem::NoKey;
    EXPECT_EQ(hoKeyProblemText("/x/no\n.pem", facts).utf8_string(),
              "Cannot load \xe2\x80\x9cno\xe2\x90\x8a.pem\xe2\x80\x9d: there is no key in it.");
}

TEST_F(Signing, TellsDroppedKeysByTheirContent)
{
    start();
    drop(_folder.write("a key.txt", newKeyText(512)));
    tsRunUntil("the key is loaded", [this] { return _pFrame->keys().canSign(); });
    drop(_folder.write("no key.pem", "nothing"));
    tsRunUntil("the document is opened", [this] { return _pFrame->documents().size() == 1; });
    EXPECT_EQ(_pFrame->documents()[0].name(), "no key.pem");
}

TEST_F(Signing, ShowsProgressOfLongWorkAndCanBeCancelled)
{
    startWithKey();
    _folder.write("huge", "");
    std::filesystem::resize_file(_folder.path("huge"), 64ULL << 30);
    openAskedFor(_folder.path("huge"));
    tsPressKeys("ctrl+s");
    const hoProgressDialog* pProgress = nullptr;
    tsRunUntil("the progress is shown",
               [&]
               {
                   for (const wxWindow* pWindow : _pFrame->GetChildren())
                   {
                       pProgress = pProgress == nullptr ? dynamic_cast<const hoProgressDialog*>(pWindow) : pProgress;
                   }
                   return pProgress != nullptr && tsHasKeyboard(*pProgress);
               });
    tsPressKeys("Escape");
    tsRunUntil("the work has ended", [this] { return !_pFrame->isAtWork(); });
    EXPECT_EQ(message(), "Cancelled after 0 documents.");
    EXPECT_FALSE(std::filesystem::exists(_folder.path("huge.sig")));
}

TEST_F(Signing, ShowsHowFarLongWorkIs)
{
    startWithKey();
    _folder.write("huge", "");
    std::filesystem::resize_file(_folder.path("huge"), 64ULL << 30);
    openAskedFor(_folder.path("huge"));
    const auto findProgress = [this]() -> hoProgressDialog*
    {
        for (wxWindow* pWindow : _pFrame->GetChildren())
        {
            auto* pProgress = dynamic_cast<hoProgressDialog*>(pWindow);
            if (pProgress != nullptr && !pProgress->IsBeingDeleted() && tsHasKeyboard(*pProgress))
            {
                return pProgress;
            }
        }
        return nullptr;
    };
    const auto begin = [&]
    {
        tsPressKeys("ctrl+s");
        tsRunUntil("the progress is shown", [&] { return findProgress() != nullptr; });
    };
    begin();
    hoProgressDialog* pProgress = findProgress();
    const wxGauge* pGauge = nullptr;
    std::vector<const wxStaticText*> lines;
    for (const wxWindow* pChild : pProgress->GetChildren())
    {
        pGauge = pGauge == nullptr ? dynamic_cast<const wxGauge*>(pChild) : pGauge;
        if (const auto* pLine = dynamic_cast<const wxStaticText*>(pChild))
        {
            lines.push_back(pLine);
        }
    }
    ASSERT_NE(pGauge, nullptr);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0]->GetLabel(), "1 of 1: huge");
    const int before = pGauge->GetValue();
    const wxString bytesBefore = lines[1]->GetLabel();
    EXPECT_THAT(bytesBefore.utf8_string(), testing::EndsWith(" of 68.7 GB"));
    tsRunUntil("it has moved", [&] { return pGauge->GetValue() > before && lines[1]->GetLabel() != bytesBefore; });
    wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
    pProgress->FindWindow(wxID_CANCEL)->ProcessWindowEvent(press);
    EXPECT_EQ(lines[1]->GetLabel(), "Cancelling...");
    tsRunUntil("the work has ended", [this] { return !_pFrame->isAtWork(); });
    EXPECT_EQ(message(), "Cancelled after 0 documents.");

    // The close box cancels, too.
    begin();
    findProgress()->Close();
    tsRunUntil("the work has ended", [this] { return !_pFrame->isAtWork(); });
    EXPECT_EQ(message(), "Cancelled after 0 documents.");
    EXPECT_FALSE(std::filesystem::exists(_folder.path("huge.sig")));
}

TEST_F(Signing, SurvivesTheWindowsEnd)
{
    startWithKey();
    _folder.write("huge", "");
    std::filesystem::resize_file(_folder.path("huge"), 64ULL << 30);
    openAskedFor(_folder.path("huge"));
    tsPressKeys("ctrl+s");
    tsRunUntil("the work has begun", [this] { return _pFrame->isAtWork(); });
    closeWindow();
    EXPECT_FALSE(std::filesystem::exists(_folder.path("huge.sig")));
}

TEST_F(Signing, MakesKeyPairsOfTypedSizes)
{
    start();
    std::vector<std::string> said;
    const auto find = [](const char* name) { return wxWindow::FindWindowByName(name, tsTopModalDialog()); };
    const auto size = [&](const wxString& text) { dynamic_cast<wxComboBox*>(find("bits"))->SetValue(text); };
    tsScript script;
    script
        .waitUntil("the dialog has the keyboard",
                   []
                   {
                       const auto* pDialog = dynamic_cast<wxTopLevelWindow*>(tsTopModalDialog());
                       return pDialog != nullptr && tsHasKeyboard(*pDialog);
                   })
        .perform("name the file",
                 [&]
                 {
                     dynamic_cast<wxTextCtrl*>(find("file"))->ChangeValue(wxString::FromUTF8(_folder.path("new.pem")));
                     said.push_back(dynamic_cast<wxComboBox*>(find("bits"))->GetValue().utf8_string());
                 });
    for (const char* pText : {"1000 bits", "480", "4128", "much", "", "99999999999999999999", "-512", "1e3", "512.5"})
    {
        script.perform("type a size that is none",
                       [&, pText]
                       {
                           find("said")->SetLabel("");
                           size(pText);
                           wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
                           wxWindow::FindWindowById(wxID_OK, tsTopModalDialog())->ProcessWindowEvent(press);
                           said.push_back(find("said")->GetLabel().utf8_string());
                       });
    }
    script
        .perform("type one that is",
                 [&]
                 {
                     size(" 544bits ");
                     tsPressKeys("alt+r");
                 })
        .start();
    choose("alt+k", "n");
    tsRunUntil("the new key is loaded", [this] { return _pFrame->keys().canSign(); });
    EXPECT_TRUE(script.isFinished());
    ASSERT_EQ(said.size(), 10U);
    EXPECT_EQ(said[0], "2048 bits");
    for (std::size_t i = 1; i < said.size(); ++i)
    {
        EXPECT_EQ(said[i], "A key has 512 to 4096 bits, a multiple of 32.") << i;
    }
    EXPECT_EQ(_pFrame->keys()._private._pKey->bits(), 544);
}

TEST_F(Signing, MakesANewKeyPairAndLoadsIt)
{
    start();
    tsScript script;
    const auto input = [](const char* name)
    { return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(name, tsTopModalDialog())); };
    const auto isAsking = [](const char* title)
    {
        const auto* pDialog = dynamic_cast<wxTopLevelWindow*>(tsTopModalDialog());
        return pDialog != nullptr && pDialog->GetTitle() == title && tsHasKeyboard(*pDialog);
    };
    script.waitUntil("the dialog has the keyboard", [&] { return isAsking("New key pair"); })
        .perform("name the file", [&] { input("file")->ChangeValue(wxString::FromUTF8(_folder.path("new.pem"))); })
        .perform("type a passphrase", [] { tsType("sesame"); })
        .perform("forget the second one", [] { tsPressKeys("Return"); })
        .waitUntil("the difference is told",
                   [&] { return wxWindow::FindWindowByName("said")->GetLabel() == "The two passphrases differ."; })
        .perform("type it again", [] { tsType("sesame"); })
        .perform("create", [] { tsPressKeys("Return"); })
        .waitUntil("the passphrase is asked for", [&] { return isAsking("Passphrase"); })
        .perform("give it", [] { tsType("sesame"); })
        .perform("press Return", [] { tsPressKeys("Return"); })
        .start();
    choose("alt+k", "n");
    tsRunUntil("the new key is loaded", [this] { return _pFrame->keys().canSign(); });
    EXPECT_TRUE(script.isFinished());
    settle();
    EXPECT_THAT(status(1), testing::MatchesRegex("2048-bit private key [0-9a-f]{8}, new.pem"));
    EXPECT_TRUE(std::filesystem::exists(_folder.path("new.pub.pem")));
}

#ifdef COUNTERSIGN_CLI
TEST_F(Signing, WritesWhatTheCommandLineReadsAndReadsWhatItWrites)
{
    startWithKey();
    const std::string key = _folder.path("mine.pem");
    ASSERT_EQ(tsRunProgram({COUNTERSIGN_CLI, "sign", "--key", key, _folder.path("a.txt")}), 0);
    tsRunUntil("the signature is seen", [this] { return rows(1)[0] == "Not tested"; });
    work("ctrl+shift+t");
    EXPECT_THAT(rows(1), ElementsAre("Signed by me", "Not signed", "Not signed"));

    openAskedFor(_folder.path("b.txt"));
    tsPressKeys("ctrl+s");
    tsRunUntil("it is signed", [this] { return rows(1)[1] == "Signed by me"; });
    EXPECT_EQ(tsRunProgram({COUNTERSIGN_CLI, "test", "--key", key, _folder.path("b.txt")}), 0);
    _folder.write("b.txt", "sedond");
    EXPECT_EQ(tsRunProgram({COUNTERSIGN_CLI, "test", "--key", key, _folder.path("b.txt")}), 1);
}
#endif

TEST_F(Signing, EncryptsAndDecryptsShortTexts)
{
    startWithKey();
    tsScript script;
    const auto input = [](const char* name)
    { return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(name, tsTopModalDialog())); };
    const auto label = [](const char* name)
    { return wxWindow::FindWindowByName(name, tsTopModalDialog())->GetLabel().utf8_string(); };
    const auto isEnabled = [](const char* button)
    { return wxWindow::FindWindowByLabel(button, tsTopModalDialog())->IsEnabled(); };
    const std::string euro = "\xe2\x82\xac";
    std::vector<std::string> counts;
    script
        .waitUntil("the dialog has the keyboard",
                   []
                   {
                       const auto* pDialog = dynamic_cast<wxTopLevelWindow*>(tsTopModalDialog());
                       return pDialog != nullptr && tsHasKeyboard(*pDialog);
                   })
        .perform("give a text that is too long",
                 [&]
                 {
                     counts.push_back(label("count"));
                     input("plain")->SetValue(wxString('x', 128));
                     counts.push_back(label("count"));
                     tsPressKeys("alt+e");
                     // Comes after it.
                     tsType("x");
                 })
        .waitUntil("the keys have done what they do", [&] { return input("plain")->GetValue().length() == 129; })
        .perform("see that it was not encrypted",
                 [&]
                 {
                     EXPECT_TRUE(input("cipher")->IsEmpty());
                     input("plain")->SetValue(wxString::FromUTF8("at noon " + euro));
                     counts.push_back(label("count"));
                 })
        .waitUntil("it can be encrypted", [&] { return isEnabled("&Encrypt"); })
        .perform("encrypt", [] { tsPressKeys("alt+e"); })
        .waitUntil("it is encrypted", [&] { return !input("cipher")->IsEmpty() && isEnabled("&Decrypt"); })
        .perform("forget the text",
                 [&]
                 {
                     EXPECT_EQ(input("cipher")->GetValue().length(), 8U + 256U);
                     input("plain")->Clear();
                     tsPressKeys("alt+d");
                 })
        .waitUntil("it is decrypted", [&] { return label("said") == "Decrypted."; })
        .perform("damage the cipher text",
                 [&]
                 {
                     EXPECT_EQ(input("plain")->GetValue().utf8_string(), "at noon " + euro);
                     wxString cipher = input("cipher")->GetValue();
                     cipher[100] = cipher[100] == '0' ? '1' : '0';
                     input("cipher")->SetValue(cipher);
                     tsPressKeys("alt+d");
                 })
        .waitUntil("the bytes are shown",
                   []
                   {
                       const auto* pDialog = dynamic_cast<hoDetailsDialog*>(tsTopModalDialog());
                       return pDialog != nullptr && tsHasKeyboard(*pDialog);
                   })
        .perform("leave them", [] { tsPressKeys("Escape"); })
        .waitUntil("the bytes are gone and the dialog has the keyboard",
                   []
                   {
                       const auto* pDialog = dynamic_cast<wxTopLevelWindow*>(tsTopModalDialog());
                       return pDialog != nullptr && dynamic_cast<const hoDetailsDialog*>(pDialog) == nullptr &&
                              tsHasKeyboard(*pDialog);
                   })
        .waitUntil("the damage is told", [&] { return label("said").find("damaged") != std::string::npos; })
        .perform("close the dialog",
                 [&]
                 {
                     EXPECT_EQ(input("plain")->GetValue().utf8_string(), "at noon " + euro);
                     tsPressKeys("Escape");
                 })
        .start();
    tsPressKeys("ctrl+e");
    tsRunUntil("the dialog was used", [&] { return script.isFinished() && tsTopModalDialog() == nullptr; });
    EXPECT_THAT(counts, ElementsAre("0 of 127 bytes", "128 of 127 bytes: too long for this key", "11 of 127 bytes"));
}

TEST_F(Signing, WarnsOfPrivateKeysThatOthersCanGetAt)
{
    start({"countersign-desktop", _folder.write("a.txt", "first")});
    const std::string key = newKeyText(1024);
    std::filesystem::create_directory(_folder.path("shared"));
    const auto load = [&](const std::string& name, int rightsOfFile, int rightsOfFolder)
    {
        const std::string path = _folder.write("shared/" + name, key);
        std::filesystem::permissions(path, std::filesystem::perms(rightsOfFile));
        std::filesystem::permissions(_folder.path("shared"), std::filesystem::perms(rightsOfFolder));
        drop(path);
    };
    const auto warning = [this] { return _pFrame->keyWarning()._line.utf8_string(); };
    const auto details = [this] { return _pFrame->keyWarning()._details.utf8_string(); };

    load("a.pem", 0600, 0755);
    EXPECT_TRUE(_pFrame->keys().canSign());
    EXPECT_EQ(warning(), "");
    load("b.pem", 0640, 0755);
    EXPECT_EQ(warning(), "Others may read or change the private key \xe2\x80\x9c"
                         "b.pem\xe2\x80\x9d.");
    EXPECT_THAT(details(), HasSubstr("chmod 600"));
    EXPECT_THAT(details(), testing::Not(HasSubstr("folder")));
    EXPECT_TRUE(_pFrame->keys().canSign()) << "it is a warning";
    load("c.pem", 0600, 0757);
    EXPECT_EQ(warning(), "Others may replace the private key \xe2\x80\x9c"
                         "c.pem\xe2\x80\x9d.");
    EXPECT_THAT(details(), HasSubstr("folder"));
    // As in /tmp.
    load("d.pem", 0600, 01777);
    EXPECT_EQ(warning(), "");
    // A group of this user's own.
    load("e.pem", 0600, 0775);
    EXPECT_EQ(warning(), "");
    load("f.pem", 0604, 0777);
    EXPECT_THAT(details(), testing::AllOf(HasSubstr("chmod 600"), HasSubstr("folder")));

    // The next thing that is begun takes the bar.
    work("ctrl+s");
    EXPECT_EQ(warning(), "");
    // Public keys are everybody's.
    load("g.pem", 0666, 0777);
    EXPECT_NE(warning(), "");
    _pFrame->setKeys(hoKeyRing());
    EXPECT_EQ(warning(), "") << "of a key that is forgotten";
    drop(_folder.write("shared/h.pem", newKeyText(512, true)));
    EXPECT_EQ(warning(), "");
}

TEST_F(Signing, DropsThePrivateHalfOfAKeyThatIsToTest)
{
    const std::string text = newKeyText(1024);
    hoKeyFileFacts facts;
    const std::unique_ptr<const hoKey> pKey = hoLoadKey(text.data(), static_cast<int>(text.size()), nullptr, facts);
    ASSERT_TRUE(pKey->hasPrivateKey());
    const std::unique_ptr<const hoKey> pHalf = pKey->publicHalf();
    EXPECT_FALSE(pHalf->hasPrivateKey());
    EXPECT_EQ(pHalf->bits(), 1024);
    EXPECT_EQ(hoShortFingerprint(*pHalf), hoShortFingerprint(*pKey));
    EXPECT_EQ(&pHalf->ownKey(), &pHalf->publicKey());
}
