// The main window's Country list on the real widgets: typed into like any
// list, it renames the city line, keeps the ZIP autofill to the United
// States, checks a postal code abroad with a hint, and goes with the record
// into the book and onto the envelope.
#include "desktop/main_window/country_field.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QDialog>

#include <algorithm>

#include "desktop/program_fixture.h"
#include "desktop/state/controls.h"
#include "model/settings/startup.h"
#include "support/pdf_words.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

class CountryFieldTest : public test::ProgramTest {
protected:
    CountryFieldTest() : home_("HOME", home.path().c_str()), config_("XDG_CONFIG_HOME", home.path().c_str()) {}
    QComboBox* Countries() const { return qobject_cast<QComboBox*>(Widget(CountryList)); }
    std::string CityLine() const { return Text(CityStateZipHintLabel); }
    void Command(int number) {
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), number});
        Pump();
    }
    test::TempFolder home;

private:
    test::ScopedEnv home_, config_;
};

TEST_F(CountryFieldTest, TypingFindsTheCountryAndTheRecordGoesAbroadWithIt) {
    Start();
    ASSERT_NE(Countries(), nullptr);
    EXPECT_EQ(Countries()->currentText().toStdString(), "") << "the United States, as the window has always been";
    EXPECT_EQ(CityLine(), "City, State, Zipcode");

    Countries()->setFocus();
    // A name typed spaces and all, and a name that begins with an accented letter.
    const struct {
        const char* typed;
        const char* found;
    } typings[] = {{"united k", "UNITED KINGDOM"}, {"c\u00f4te", "C\u00d4TE D\u2019IVOIRE"}, {"ger", "GERMANY"}};
    for (const auto& t : typings) {
        for (const QChar c : QString::fromUtf8(t.typed)) {  // as a keyboard of any language sends it
            QKeyEvent press(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Countries(), &press);
        }
        Pump();
        EXPECT_EQ(Countries()->currentText().toStdString(), t.found) << t.typed;
        QTest::qWait(QApplication::keyboardInputInterval() + 50);  // the next name is typed afresh
    }
    EXPECT_EQ(Countries()->currentText().toStdString(), "GERMANY");
    EXPECT_EQ(CityLine(), "City, Postal code");
    // A screen reader hears the fields as the country calls them.
    EXPECT_EQ(Widget(AddresseeZipField)->accessibleName().toStdString(), "Addressee postal code");
    // The fields' hints speak of the country, not of US states and ZIP codes.
    Focus(AddresseeStateField);  // the word on the country chosen stays until the focus moves on
    Focus(AddresseeCityField);
    EXPECT_EQ(Text(HintLine), "GERMANY: City");
    Focus(AddresseeStateField);
    EXPECT_EQ(Text(HintLine), "GERMANY: not printed");
    Focus(AddresseeZipField);
    EXPECT_EQ(Text(HintLine), "GERMANY: Postal code like 26133 or 53225");
    EXPECT_EQ(Text(HintLine), "GERMANY: Postal code like 26133 or 53225");

    // 10115 is a New York ZIP: abroad, the city is not filled from it.
    SetText(AddresseeNameField, "Kai Becker");
    SetText(AddresseeStreetField, "Invalidenstr. 117");
    SetText(AddresseeZipField, "10115");
    Focus(AddresseeZipField);
    Focus(AddresseeCityField);
    EXPECT_EQ(Text(AddresseeCityField), "");
    EXPECT_EQ(Text(AddresseeStateField), "");

    // A postal code of another shape is said, and still taken.
    SetText(AddresseeZipField, "1011");
    Focus(AddresseeZipField);
    Focus(AddresseeCityField);
    EXPECT_EQ(Text(HintLine),
              "1011 is not a postal code of GERMANY as its post writes them: Postal code like 26133 or 53225");
    SetText(AddresseeZipField, "10115");
    SetText(AddresseeCityField, "Berlin");

    platform::SelectDropDownEntry(MainWindow(), PrinterList, "save as pdf");
    Command(KeyF6);
    EXPECT_EQ(test::ReadBytes(DataFolder() + "Addresses.adb"),
              "Kai Becker^Invalidenstr. 117^^Berlin^^10115^0^1^DE\r\n");
    const std::string pdf = home.path() + "Documents/Quillmark Envelopes/Quillmark - KAI BECKER.pdf";
    ASSERT_TRUE(test::Exists(pdf));
    const std::vector<test::PdfWord> words = test::PdfWords(pdf);
    const test::PdfWord* germany = test::FindWord(words, "GERMANY");
    const test::PdfWord* berlin = test::FindWord(words, "BERLIN");
    ASSERT_TRUE(germany && berlin);
    EXPECT_GT(germany->yMin, berlin->yMin) << "the country's name is the last line";

    // Picked again from the book, the record shows its country; Clear goes back home.
    EXPECT_EQ(Countries()->currentText().toStdString(), "") << "the form is emptied after a print";
    FillAddresseeForm(program, FormOf(Store().entries[0]));
    EXPECT_EQ(Countries()->currentText().toStdString(), "GERMANY");
    EXPECT_EQ(CityLine(), "City, Postal code");
    DispatchEvent(program, {platform::EventKind::Control, MainWindow(), ClearButton, platform::EventType::Click});
    Pump();
    EXPECT_EQ(Countries()->currentText().toStdString(), "");
    EXPECT_EQ(CityLine(), "City, State, Zipcode");
}

TEST_F(CountryFieldTest, WhereTheFormatHasADistrictTheSuiteLineHoldsIt) {
    Start();
    const struct {
        const char* country;
        const char* label;
        const char* spoken;
    } cases[] = {{"THAILAND", "Optional Suburb", "Addressee suburb"},
                 {"MEXICO", "Optional Neighborhood", "Addressee neighborhood"},
                 {"GERMANY", "Optional Suite, Apt", "Addressee suite"},
                 {"", "Optional Suite, Apt", "Addressee suite"}};
    for (const auto& c : cases) {
        platform::SelectDropDownEntry(MainWindow(), CountryList, c.country);
        ShowCountryChosen(program);
        EXPECT_EQ(Text(SuiteHintLabel), c.label) << c.country;
        EXPECT_EQ(Widget(AddresseeSuiteField)->accessibleName().toStdString(), c.spoken) << c.country;
    }
    platform::SelectDropDownEntry(MainWindow(), CountryList, "THAILAND");
    ShowCountryChosen(program);
    Focus(AddresseeCityField);
    Focus(AddresseeSuiteField);
    EXPECT_EQ(Text(HintLine),
              "THAILAND: Suburb, printed where the post reads it; a flat or suite goes with the street");
}

// Options > Home Country...: Escape changes nothing; a country chosen with
// OK is kept in qm.inf, the empty form shows it, a letter there has no
// country line and a letter to the United States names it and the sender's country.
// The fields and labels of the city line follow the country: nothing typed
// or written there is cut ("'okyo" in a box for two letters, a label's
// second line lost).
TEST_F(CountryFieldTest, TheCityLineFitsTheCountrysWords) {
    Start();
    const struct {
        const char* country;
        const char* region;
        const char* postal;
    } cases[] = {{"JAPAN", "Tokyo", "100-8994"},
                 {"IRELAND", "Co. Dublin", "D02 X285"},
                 {"UNITED KINGDOM", "", "EC1Y 8SY"},
                 {"", "TX", "78701-1234"}};
    for (const auto& c : cases) {
        platform::SelectDropDownEntry(MainWindow(), CountryList, c.country);
        ShowCountryChosen(program);
        SetText(AddresseeStateField, c.region);
        SetText(AddresseeZipField, c.postal);
        for (const auto& [field, text] :
             {std::pair{AddresseeStateField, c.region}, std::pair{AddresseeZipField, c.postal}}) {
            const QWidget* box = Widget(field);
            EXPECT_LE(box->fontMetrics().horizontalAdvance(QString::fromUtf8(text)) + 6, box->width())
                << c.country << ": " << text;
        }
        for (int id : {CityStateZipHintLabel, SuiteHintLabel}) {
            const auto* label = qobject_cast<QLabel*>(Widget(id));
            const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000),
                                                                   Qt::TextWordWrap | Qt::AlignRight, label->text());
            EXPECT_LE(needed.height(), label->height()) << c.country << ": " << label->text().toStdString();
        }
    }
    EXPECT_EQ(Widget(AddresseeCityField)->geometry(), QRect(330, 173, 130, 20)) << "the United States as always";
}

TEST_F(CountryFieldTest, TheHomeCountryIsChosenKeptAndPrintedBy) {
    Start();
    SetText(SenderNameField, "Ute Kraus");
    SetText(SenderStreetField, "Dorfstr. 1");
    SetText(SenderCityStateZipField, "89073 Ulm");
    int answered = 0;
    const auto answer = [&answered](const char* country) {
        QTimer::singleShot(20, [country, &answered] {
            ++answered;
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Home Country");
            auto* list = dialog->findChild<QComboBox*>(QStringLiteral("HomeCountryList"));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->itemText(0).toStdString(), "UNITED STATES") << "where most users post from";
            EXPECT_EQ(list->accessibleName().toStdString(), "Home country");
            if (!country) {
                QTest::keyClick(list, Qt::Key_Escape);
                return;
            }
            list->setCurrentIndex(list->findText(QString::fromUtf8(country)));
            QTest::keyClick(list, Qt::Key_Return);
        });
    };
    answer(nullptr);
    Command(MenuHomeCountry);
    EXPECT_EQ(ReadHomeCountry(DataFolder()), "");
    EXPECT_EQ(Countries()->currentText().toStdString(), "");

    answer("GERMANY");
    Command(MenuHomeCountry);
    EXPECT_EQ(answered, 2) << "the dialog was answered twice";
    EXPECT_EQ(ReadHomeCountry(DataFolder()), "DE");
    EXPECT_EQ(Countries()->currentText().toStdString(), "GERMANY") << "an empty form is at home";
    EXPECT_EQ(CityLine(), "City, Postal code");

    platform::SelectDropDownEntry(MainWindow(), PrinterList, "save as pdf");
    const auto printed = [this](const char* name) {
        const std::string pdf = home.path() + "Documents/Quillmark Envelopes/Quillmark - " + name + ".pdf";
        std::vector<std::string> words;
        for (const test::PdfWord& w : test::PdfWords(pdf)) words.push_back(w.text);
        return words;
    };
    SetText(AddresseeNameField, "Kai Becker");
    SetText(AddresseeStreetField, "Invalidenstr. 117");
    SetText(AddresseeCityField, "Berlin");
    SetText(AddresseeZipField, "10115");
    Command(KeyF6);
    const std::vector<std::string> german = printed("KAI BECKER");
    EXPECT_EQ(std::count(german.begin(), german.end(), "GERMANY"), 0) << "no country line at home";
    EXPECT_EQ(Countries()->currentText().toStdString(), "GERMANY") << "the form emptied after the print is at home";

    // The United States is then abroad, named in the list and on the envelope.
    platform::SelectDropDownEntry(MainWindow(), CountryList, "UNITED STATES");
    SetText(AddresseeNameField, "Kim Ray");
    SetText(AddresseeStreetField, "1 A St");
    SetText(AddresseeCityField, "Austin");
    SetText(AddresseeStateField, "TX");
    SetText(AddresseeZipField, "78701");
    Command(KeyF6);
    const std::vector<std::string> american = printed("KIM RAY");
    EXPECT_EQ(std::count(american.begin(), american.end(), "GERMANY"), 1)
        << "the return address names the sender's country";
    EXPECT_EQ(std::count(american.begin(), american.end(), "STATES"), 1);
    EXPECT_NE(test::ReadBytes(DataFolder() + "Addresses.adb").find("Kim Ray^1 A St^^Austin^TX^78701^1^1\r\n"),
              std::string::npos)
        << "a US record is stored as always";
}

TEST_F(CountryFieldTest, ARequiredFieldLeftEmptyIsAskedForAndTheRecordIsStillSaved) {
    Start();
    platform::SelectDropDownEntry(MainWindow(), CountryList, "UNITED KINGDOM");
    Pump();
    ASSERT_EQ(Countries()->currentText().toStdString(), "UNITED KINGDOM");
    EXPECT_EQ(CityLine(), "Post town, Postal code");
    SetText(AddresseeNameField, "Ann Lee");
    SetText(AddresseeStreetField, "10 Downing Street");
    SetText(AddresseeCityField, "London");

    Command(KeyF4);
    EXPECT_EQ(Text(HintLine), "An address in UNITED KINGDOM needs its Postal code");
    EXPECT_EQ(test::ReadBytes(DataFolder() + "Addresses.adb"), "Ann Lee^10 Downing Street^^London^^^0^1^GB\r\n");

    // Another country with more than one field left out names them all.
    platform::SelectDropDownEntry(MainWindow(), CountryList, "CANADA");
    Pump();
    EXPECT_EQ(CityLine(), "City, Province, Postal code");
    SetText(AddresseeNameField, "Ann Lee");
    SetText(AddresseeStreetField, "111 Wellington St");
    SetText(AddresseeCityField, "Ottawa");
    Command(KeyF4);
    EXPECT_EQ(Text(HintLine), "An address in CANADA needs its Province and Postal code");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A record another tool wrote with a postal code of half a million
// characters: shown, it is cut to what a field holds, and leaving the field
// checks it without harm.
TEST_F(CountryFieldTest, AHostilePostalCodeFromARecordIsBoundedAndChecked) {
    Start();
    AddresseeForm form{
        "Jean Tremblay", "24 Sussex Dr", "", "Ottawa", "ON", "K1A" + std::string(500000, ' ') + "0A0", "CA"};
    FillAddresseeForm(program, form);
    EXPECT_EQ(Text(AddresseeZipField).size(), size_t{1000});
    Focus(AddresseeZipField);
    Focus(AddresseeCityField);
    EXPECT_EQ(Text(HintLine).rfind("K1A... is not a postal code of CANADA", 0), 0u) << Text(HintLine);
}

}  // namespace
}  // namespace qm
