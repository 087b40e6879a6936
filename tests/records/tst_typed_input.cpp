// Whatever a player can type into the four text boxes: `myword`, the main
// word `InputWord`, the time `timetype` and the name box at a record. Each
// text gets the game's ordinary answer or a clear message, the files take
// only what reads back as itself, and no text ever names a file.
#include "DictionaryFile.h"
#include "FolderLock.h"
#include "GameFixture.h"
#include "LetterFit.h"
#include "RecordsFile.h"
#include "TypedWord.h"

#include <QTest>

namespace {

const QStringList kWords = {QStringLiteral("рот"), QStringLiteral("топ"), QStringLiteral("от"),
                            QStringLiteral("по"), QStringLiteral("то")};
const QStringList kMainWords = {QStringLiteral("порт")};

const QString kNoFit = QStringLiteral("Это слово не подходит");
const QString kSaid = QStringLiteral("Это слово уже было!");
const QString kQuestion = QStringLiteral("Не знаю такого слова. Записать?");
const QString kCannotStore = QStringLiteral("Такое слово нельзя записать в словарь");
const QString kTooShort = QStringLiteral("Слишком маленькое слово!");
const QString kCannotList =
    QStringLiteral("Это слово нельзя записать в список главных слов: уберите знаки препинания, "
                   "кавычки, пробелы в начале и в конце и буквы не из русского и латинского "
                   "алфавитов.");

const QString kTooLong =
    QStringLiteral("Слишком длинное слово! В главном слове может быть не больше 30 букв.");
const QString kNotLetters = QStringLiteral("В главном слове могут быть только буквы!");

bool lettersOnly(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isLetter())
            return false;
    }
    return true;
}

// The texts tried in every box.
void addTexts()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("     ");
    QTest::newRow("10000 letters") << QString(10000, u'о');
    QTest::newRow("10000 mixed") << QStringLiteral("порт, \"т\"\t😀").repeated(1000);
    QTest::newRow("comma") << QStringLiteral("ро,т");
    QTest::newRow("double quotes") << QStringLiteral("\"рот\"");
    QTest::newRow("opening quote") << QStringLiteral("\"порт");
    QTest::newRow("quote inside") << QStringLiteral("по\"рт");
    QTest::newRow("tab") << QStringLiteral("ро\tт");
    QTest::newRow("control characters") << QStringLiteral("\x01\x02\x1b[31mрот\x7f");
    QTest::newRow("NUL") << QString::fromUtf16(u"ро\0т", 4);
    QTest::newRow("line break") << QStringLiteral("ро\r\nт");
    QTest::newRow("right-to-left override") << QStringLiteral("\u202Eтор");
    QTest::newRow("right-to-left mark") << QStringLiteral("тор\u200F");
    QTest::newRow("Hebrew") << QStringLiteral("שלום");
    QTest::newRow("combining acute") << QStringLiteral("то\u0301р");
    QTest::newRow("й as и and breve") << QStringLiteral("пои\u0306т");
    QTest::newRow("emoji") << QStringLiteral("😀😀");
    QTest::newRow("emoji in a word") << QStringLiteral("то😀р");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("тор");
    QTest::newRow("numero sign") << QStringLiteral("порт№");
    QTest::newRow("path upwards") << QStringLiteral("../../etc/passwd");
    QTest::newRow("absolute path") << QStringLiteral("/tmp/words.dat");
    QTest::newRow("a data file's name") << QStringLiteral("records.dat");
    QTest::newRow("format markers") << QStringLiteral("%1%2%n%s");
    QTest::newRow("ordinary word") << QStringLiteral("тор");
}

// What the folder holds besides its lock file, which is the folder's own
// from the first write on.
QStringList folderEntries(const QString &path)
{
    QStringList entries =
        QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    entries.removeAll(FolderLock::fileName());
    return entries;
}

// The process works in an empty folder of its own, so that a text taken for a
// relative path would show up there.
struct Sandbox {
    QTemporaryDir cwd;
    QString previous = QDir::currentPath();
    Sandbox() { QDir::setCurrent(cwd.path()); }
    ~Sandbox() { QDir::setCurrent(previous); }
    bool untouched() const { return folderEntries(cwd.path()).isEmpty(); }
};

// The items the file holds, with `added` at the end when it was written.
void checkAppended(const QString &path, const QByteArray &before, const QStringList &itemsBefore,
                   const QString &added, bool written)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    if (!written) {
        QCOMPARE(after, before);
        return;
    }
    QVERIFY(after.startsWith(before));
    QCOMPARE(DataFile::readItems(path).items, itemsBefore + QStringList{added});
}

} // namespace

class TestTypedInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void myword_data() { addTexts(); }

    // Said against ПОРТ: refused in one of the ordinary ways or asked about.
    // Then typed over an open question and recorded with Yes: written only
    // when words.dat will give it back, else refused with a message.
    void myword()
    {
        QFETCH(QString, text);
        Sandbox sandbox;
        // On disk: what is tested is also that no text typed becomes a file's
        // name, in the game's folder or the working one.
        DiskGameFixture f(kWords, kMainWords, DiskGameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QString words = f.path(QStringLiteral("words.dat"));
        const QByteArray before = f.readBytes(QStringLiteral("words.dat"));
        const QStringList itemsBefore = DataFile::readItems(words).items;
        f.resetRecording();
        f.display.status.clear();

        // Every check works on the word's dictionary form.
        const QString word = TypedWord::dictionaryForm(text);
        f.say(text);
        QCOMPARE(f.display.cues, QList<Cue>{Cue::Illegal});
        if (word.size() < 2) {
            QVERIFY(f.display.status.isEmpty());
            QVERIFY(f.display.wordBox.isEmpty());
        } else if (text == QStringLiteral("тор")) {
            QCOMPARE(f.display.status, kQuestion);
        } else {
            QCOMPARE(f.display.status, kNoFit);
            QCOMPARE(f.display.wordBox, text);
        }
        QVERIFY(f.display.playerWords.isEmpty());
        QVERIFY(f.display.messages.isEmpty());

        f.say(QStringLiteral("тор"));
        QCOMPARE(f.display.status, kQuestion);
        f.resetRecording();
        f.display.wordBox = text;
        f.answerYes();
        const bool storable =
            Dictionary::isStorableLength(word.size()) && DataFile::canHoldItem(word);
        if (storable) {
            QCOMPARE(f.display.playerWords, QStringList{word});
            QVERIFY(!f.display.questionShown);
            QVERIFY(f.game->dictionary().contains(word));
        } else {
            QCOMPARE(f.display.status, kCannotStore);
            QCOMPARE(f.display.cues, QList<Cue>{Cue::Illegal});
            QVERIFY(f.display.playerWords.isEmpty());
            QVERIFY(f.display.questionShown);
        }
        checkAppended(words, before, itemsBefore, word, storable);
        Dictionary next;
        QVERIFY(DictionaryFile::load(next, words).ok);
        QCOMPARE(next.contains(word), storable);

        // The word said again is refused as said; play goes on.
        if (storable) {
            f.say(text);
            QCOMPARE(f.display.status,
                     LetterFit::fits(QStringLiteral("ПОРТ"), word) ? kSaid : kNoFit);
        }
        f.game->answerNo();
        f.say(QStringLiteral("по"));
        QVERIFY(f.display.playerWords.contains(QStringLiteral("по")));
        QCOMPARE(folderEntries(f.dir.path()),
                 (QStringList{QStringLiteral("mwords.dat"), QStringLiteral("words.dat")}));
        QVERIFY(sandbox.untouched());
    }

    void mainWord_data() { addTexts(); }

    // Typed as the easy level's main word and confirmed with Yes: too short,
    // refused with a message when mwords.dat could not give it back, or the
    // game starts with it in capitals and the computer plays against it.
    void mainWord()
    {
        QFETCH(QString, text);
        Sandbox sandbox;
        // On disk, as myword(): no text typed may become a file.
        DiskGameFixture f(kWords, kMainWords);
        QVERIFY(f.ready());
        const QString path = f.path(QStringLiteral("mwords.dat"));
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        const QStringList itemsBefore = DataFile::readItems(path).items;
        f.display.answers << true;

        const StartOutcome outcome = f.start(Level::Easy, text, QStringLiteral("0"));
        const QString lower = TypedWord::dictionaryForm(text);
        const bool known = itemsBefore.contains(lower);
        if (lower.size() < 4) {
            QCOMPARE(outcome, StartOutcome::Refused);
            QCOMPARE(f.display.messages, QStringList{kTooShort});
        } else if (lower.size() > 30 || !lettersOnly(lower)) {
            // Never a main word, even one the list already holds.
            QCOMPARE(outcome, StartOutcome::Refused);
            QCOMPARE(f.display.messages, QStringList{lower.size() > 30 ? kTooLong : kNotLetters});
            QVERIFY(f.display.questions.isEmpty());
        } else if (!known && !DataFile::canHoldItem(lower)) {
            QCOMPARE(outcome, StartOutcome::Refused);
            QCOMPARE(f.display.messages, QStringList{kCannotList});
            QVERIFY(f.display.questions.isEmpty());
        } else {
            QCOMPARE(outcome, StartOutcome::Started);
            QVERIFY(f.display.messages.isEmpty());
            QCOMPARE(f.display.mainWord, lower.toUpper());
        }
        const bool added = outcome == StartOutcome::Started && !known;
        checkAppended(path, before, itemsBefore, lower, added);

        if (outcome == StartOutcome::Started) {
            // The computer searches against the typed main word.
            f.say(QStringLiteral("от"));
            for (int i = 0; i < 10 && f.game->state().gameOn; ++i)
                f.game->pass();
            QVERIFY(!f.game->state().gameOn);
            for (const QString &word : f.display.computerWords)
                QVERIFY(LetterFit::fits(lower.toUpper(), word));
        }
        QVERIFY(sandbox.untouched());
    }

    void timeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("limit"); // 0: none
        QTest::addColumn<QString>("shown");
        QTest::newRow("1e308") << "1e308" << 1000000.0 << "1000000";
        QTest::newRow("-0") << "-0" << 0.0 << "";
        QTest::newRow("nan") << "nan" << 0.0 << "";
        QTest::newRow("inf") << "inf" << 0.0 << "";
        QTest::newRow("-inf") << "-inf" << 0.0 << "";
        QTest::newRow("0x10") << "0x10" << 0.0 << "";
        QTest::newRow("1,5 stops at the comma") << "1,5" << 1.0 << "1";
        QTest::newRow("1.5") << "1.5" << 1.5 << QLocale::system().toString(1.5);
        QTest::newRow("empty") << "" << 0.0 << "";
        QTest::newRow("blanks only") << "     " << 0.0 << "";
        QTest::newRow("blanks inside") << " 1 2 " << 12.0 << "12";
        QTest::newRow("tab and line break") << "\t3\r\n" << 3.0 << "3";
        QTest::newRow("10000 nines") << QString(10000, u'9') << 1000000.0 << "1000000";
        QTest::newRow("10000 zeros then 5") << QString(10000, u'0') + "5" << 5.0 << "5";
        QTest::newRow("below the smallest double") << "1e-400" << 0.0 << "";
        QTest::newRow("exponent overflow") << "1e99999999999999999999" << 1000000.0 << "1000000";
        QTest::newRow("tiny") << "1e-300" << 1e-300 << "";
        QTest::newRow("emoji") << "😀" << 0.0 << "";
        QTest::newRow("Arabic-Indic digits") << "٥" << 0.0 << "";
        QTest::newRow("fullwidth digits") << "５" << 0.0 << "";
        QTest::newRow("control characters") << "\x01"
                                               "5"
                                            << 0.0 << "";
        QTest::newRow("letters after") << "12абв" << 12.0 << "12";
    }

    // The limit typed at the start of a game: the number the text begins
    // with, capped, or no limit at all; the countdown then runs as usual and
    // a game that runs out ends.
    void timeText()
    {
        QFETCH(QString, text);
        QFETCH(double, limit);
        QFETCH(QString, shown);
        GameFixture f(kWords, kMainWords);
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), text), StartOutcome::Started);
        QCOMPARE(f.game->state().timeLimit, limit);
        QCOMPARE(f.display.countdownVisible, limit > 0);
        if (limit > 0 && !shown.isEmpty())
            QCOMPARE(f.display.countdownText, shown);
        QVERIFY(f.display.messages.isEmpty());
        // A thousand ticks: a limit below a tenth runs out on every one, so
        // the computer says its words until it has none and the game ends.
        for (int tick = 0; tick < 1000; ++tick)
            f.game->countdownTick();
        QCOMPARE(f.game->state().gameOn, !(limit > 0 && limit < 50));
        QVERIFY(f.game->state().timeLeft >= 0);
    }

    void name_data() { addTexts(); }

    // Typed into the name box at a record: the entry takes it as far as the
    // file can hold it, the other 29 entries stay as they were, and a later
    // update keeps it.
    void name()
    {
        QFETCH(QString, text);
        Sandbox sandbox;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("records.dat"));
        QByteArray board;
        for (int level = 1; level <= 3; ++level) {
            for (int row = 0; row < 10; ++row)
                board += DataFile::encode(
                    QStringLiteral("%1,%2,СЛОВО,Игрок %2\r\n").arg(level).arg(row + 1));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(board);
        file.close();
        const QList<RecordEntry> before = RecordsFile::read(path);

        RecordingDisplay display;
        display.inputs << text;
        RecordsFile::enterRecord(dir.path(), display, 2, 50, QStringLiteral("ПОРТ"));
        QCOMPARE(display.prompts.size(), 1);
        QVERIFY2(display.messages.isEmpty(), qPrintable(display.messages.join(u'|')));
        QCOMPARE(display.honourBoardShown, 1);
        const QList<RecordEntry> after = RecordsFile::read(path);
        QCOMPARE(after.size(), 30);
        const qsizetype target = 10; // the first line of level 2 holds its lowest margin
        for (qsizetype i = 0; i < 30; ++i) {
            if (i == target)
                continue;
            QCOMPARE(after[i].name, before[i].name);
            QCOMPARE(after[i].margin, before[i].margin);
        }
        QCOMPARE(after[target].level, QStringLiteral("2"));
        QCOMPARE(after[target].margin, QStringLiteral("50"));
        QCOMPARE(after[target].word, QStringLiteral("ПОРТ"));
        // As typed, unless the file cannot hold it: line breaks become blanks,
        // characters Windows-1251 lacks "?", quotes that would quote ”.
        const QString stored = after[target].name;
        if (DataFile::canEncode(text) && !text.contains(u'"') && !text.contains(u'\r') &&
            !text.contains(u'\n'))
            QCOMPARE(stored, text);
        QVERIFY(stored.size() <= text.size());
        QVERIFY(!stored.contains(u'\r') && !stored.contains(u'\n'));

        RecordingDisplay again;
        again.inputs << QStringLiteral("Оля");
        RecordsFile::enterRecord(dir.path(), again, 2, 60, QStringLiteral("СЛОН"));
        const QList<RecordEntry> third = RecordsFile::read(path);
        QCOMPARE(third.size(), 30);
        QCOMPARE(third[target].name, stored);
        QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("records.dat")});
        QVERIFY(sandbox.untouched());
    }
};

QTEST_GUILESS_MAIN(TestTypedInput)
#include "tst_typed_input.moc"
