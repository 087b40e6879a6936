// Invariants of the delivered word lists data/words.dat and data/mwords.dat,
// made by tools/make-wordlists: the game reads them as they are, so a fault
// here is a fault of every game. The files are only read, never written.

#include "DataFile.h"
#include "LetterFit.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kMinMade = 40;

struct WordFile {
    QByteArray bytes;
    QList<QByteArray> lines; // the bytes between CR LF ends, in file order
    QStringList words;       // the lines decoded
};

WordFile load(const QString &name)
{
    WordFile f;
    QFile file(QStringLiteral(KRONSLOV_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return f;
    f.bytes = file.readAll();
    f.lines = f.bytes.split('\n');
    // split leaves one empty piece after the last line end
    if (!f.lines.isEmpty() && f.lines.constLast().isEmpty())
        f.lines.removeLast();
    for (QByteArray &line : f.lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        else
            line.append('\n'); // a bare LF: keep it visible to the checks
        f.words.append(DataFile::decode(line));
    }
    return f;
}

// а..я are 0xE0..0xFF in Windows-1251, in alphabetical order, and ё (0xB8)
// is not among them.
using Letters = std::array<quint8, 32>;

bool letterCounts(const QString &word, Letters &counts)
{
    counts.fill(0);
    for (QChar c : word) {
        const char16_t u = c.unicode();
        if (u < u'а' || u > u'я')
            return false;
        ++counts[u - u'а'];
    }
    return true;
}

bool contains(const Letters &pool, const Letters &part)
{
    for (size_t i = 0; i < pool.size(); ++i) {
        if (part[i] > pool[i])
            return false;
    }
    return true;
}

// The word-form frequencies kept beside the generator: form -> zipf x 100.
QHash<QString, int> frequencyList()
{
    QHash<QString, int> zipf;
    gzFile in = gzopen(KRONSLOV_FREQUENCY_LIST, "rb");
    if (!in)
        return zipf;
    QByteArray text;
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        text.append(buffer, n);
    gzclose(in);
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            zipf.insert(QString::fromUtf8(line.left(tab)),
                        qRound(line.mid(tab + 1).toDouble() * 100));
    }
    return zipf;
}

QString sample(const QStringList &bad)
{
    return QString::number(bad.size()) + QStringLiteral(": ") + bad.mid(0, 20).join(u' ');
}

} // namespace

class TestDeliveredWords : public QObject
{
    Q_OBJECT

    WordFile words_;
    WordFile mainWords_;
    QSet<QString> dictionary_;

    const WordFile &file(const QString &name) const
    {
        return name == QLatin1String("words.dat") ? words_ : mainWords_;
    }

    void bothFiles()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("words.dat") << QStringLiteral("words.dat");
        QTest::newRow("mwords.dat") << QStringLiteral("mwords.dat");
    }

private Q_SLOTS:
    void initTestCase()
    {
        words_ = load(QStringLiteral("words.dat"));
        mainWords_ = load(QStringLiteral("mwords.dat"));
        QVERIFY2(!words_.bytes.isEmpty(), "data/words.dat is missing or empty");
        QVERIFY2(!mainWords_.bytes.isEmpty(), "data/mwords.dat is missing or empty");
        for (const QString &w : std::as_const(words_.words))
            dictionary_.insert(w);
    }

    void lineEnds_data() { bothFiles(); }
    void lineEnds()
    {
        QFETCH(QString, name);
        const WordFile &f = file(name);
        // The game appends the player's words after the last byte: a last
        // line without CR LF would swallow the first added word.
        QVERIFY(f.bytes.endsWith("\r\n"));
        QStringList bad;
        for (qsizetype i = 0; i < f.lines.size(); ++i) {
            const QByteArray &line = f.lines[i];
            if (line.isEmpty() || line.contains('\r') || line.contains('\n'))
                bad.append(QStringLiteral("line %1").arg(i + 1));
        }
        QVERIFY2(bad.isEmpty(), qPrintable(sample(bad)));
        QCOMPARE(f.bytes.count("\r\n"), f.lines.size());
    }

    void encoding_data() { bothFiles(); }
    void encoding()
    {
        QFETCH(QString, name);
        const WordFile &f = file(name);
        QStringList bad;
        for (qsizetype i = 0; i < f.lines.size(); ++i) {
            for (char b : f.lines[i]) {
                if (static_cast<unsigned char>(b) < 0xE0) {
                    bad.append(QStringLiteral("line %1").arg(i + 1));
                    break;
                }
            }
        }
        QVERIFY2(bad.isEmpty(),
                 qPrintable("bytes other than а..я in Windows-1251 at " + sample(bad)));
        // What the game's own decoder makes of the bytes: lower-case Cyrillic,
        // no ё, and the same bytes again when encoded.
        Letters counts;
        for (const QString &w : f.words) {
            if (!letterCounts(w, counts) || w.contains(u'ё'))
                bad.append(w);
        }
        QVERIFY2(bad.isEmpty(), qPrintable(sample(bad)));
        QCOMPARE(DataFile::encode(DataFile::decode(f.bytes)), f.bytes);
    }

    void lengths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("shortest");
        QTest::addColumn<int>("longest");
        QTest::newRow("words.dat") << QStringLiteral("words.dat") << 2 << 30;
        QTest::newRow("mwords.dat") << QStringLiteral("mwords.dat") << 8 << 15;
    }
    void lengths()
    {
        QFETCH(QString, name);
        QFETCH(int, shortest);
        QFETCH(int, longest);
        QStringList bad;
        for (const QString &w : file(name).words) {
            if (w.size() < shortest || w.size() > longest)
                bad.append(w);
        }
        QVERIFY2(bad.isEmpty(), qPrintable(sample(bad)));
    }

    void noDuplicates_data() { bothFiles(); }
    void noDuplicates()
    {
        QFETCH(QString, name);
        QSet<QString> seen;
        QStringList bad;
        for (const QString &w : file(name).words) {
            if (seen.contains(w))
                bad.append(w);
            seen.insert(w);
        }
        QVERIFY2(bad.isEmpty(), qPrintable(sample(bad)));
    }

    void sizes()
    {
        QVERIFY2(words_.words.size() >= 43000,
                 qPrintable(QString::number(words_.words.size()) + " words"));
        QVERIFY2(mainWords_.words.size() >= 1000 && mainWords_.words.size() <= 3000,
                 qPrintable(QString::number(mainWords_.words.size()) + " main words"));
    }

    void mainWordsInDictionary()
    {
        QStringList bad;
        for (const QString &m : std::as_const(mainWords_.words)) {
            if (!dictionary_.contains(m))
                bad.append(m);
        }
        QVERIFY2(bad.isEmpty(), qPrintable(sample(bad)));
    }

    // Each main word leaves the player and the computer at least kMinMade
    // other dictionary words. Letter counts find them fast; the game's own
    // letter-fit test must accept every one of them.
    void mainWordsMakeEnough()
    {
        std::vector<Letters> counts(words_.words.size());
        for (qsizetype i = 0; i < words_.words.size(); ++i)
            QVERIFY(letterCounts(words_.words[i], counts[i]));

        QStringList tooFew;
        QStringList disagree;
        for (const QString &m : std::as_const(mainWords_.words)) {
            Letters pool;
            QVERIFY(letterCounts(m, pool));
            int made = 0;
            for (qsizetype i = 0; i < words_.words.size() && made < kMinMade; ++i) {
                const QString &w = words_.words[i];
                if (w.size() > m.size() || w == m || !contains(pool, counts[i]))
                    continue;
                ++made;
                if (!LetterFit::fits(m.toUpper(), w))
                    disagree.append(m + u'/' + w);
            }
            if (made < kMinMade)
                tooFew.append(m + u'(' + QString::number(made) + u')');
        }
        QVERIFY2(disagree.isEmpty(), qPrintable(sample(disagree)));
        QVERIFY2(tooFew.isEmpty(), qPrintable(sample(tooFew)));
    }

    // Everyday nouns a player tries first; bare forms with a fleeting vowel
    // (мох, ров, шов, лед), indeclinables (метро, такси), plural-only nouns
    // and nouns that are adjective forms (столовая) included.
    void everydayNounsPresent_data()
    {
        QTest::addColumn<QString>("word");
        const char *const nouns[] = {
            "дом",       "кот",       "стол",       "вода",    "книга",     "окно",     "машина",
            "метро",     "мох",       "ров",        "шов",     "лев",       "лед",      "день",
            "сон",       "рот",       "лоб",        "пень",    "еж",        "пес",      "осел",
            "орел",      "угол",      "уголь",      "мать",    "дочь",      "путь",     "время",
            "имя",       "любовь",    "церковь",    "такси",   "кофе",      "пальто",   "кино",
            "радио",     "кенгуру",   "шоссе",      "меню",    "жюри",      "кафе",     "ножницы",
            "сани",      "брюки",     "деньги",     "часы",    "сутки",     "столовая", "животное",
            "мороженое", "учитель",   "школа",      "собака",  "дерево",    "молоко",   "яблоко",
            "солнце",    "велосипед", "библиотека", "самолет", "компьютер", "бабушка",  "семья",
            "человек",   "ребенок",
        };
        for (const char *n : nouns)
            QTest::newRow(n) << QString::fromUtf8(n);
    }
    void everydayNounsPresent()
    {
        QFETCH(QString, word);
        QVERIFY(dictionary_.contains(word));
    }

    // Words a player must never see the computer say.
    void nonNounsAbsent_data()
    {
        QTest::addColumn<QString>("word");
        const char *const rows[][2] = {
            {"verb", "бежать"},
            {"verb", "делать"},
            {"verb", "читать"},
            {"verb", "идти"},
            {"verb", "мочь"},
            {"verb form", "бегу"},
            {"verb form", "читает"},
            {"verb form", "сказал"},
            {"adjective", "красивый"},
            {"adjective", "синий"},
            {"adjective", "большой"},
            {"adjective", "красный"},
            {"participle", "идущий"},
            {"participle", "прочитанный"},
            {"participle", "сделавший"},
            {"adverb", "быстро"},
            {"adverb", "хорошо"},
            {"adverb", "очень"},
            {"adverb", "всегда"},
            {"adverb", "тут"},
            {"pronoun", "он"},
            {"pronoun", "мы"},
            {"pronoun", "себя"},
            {"pronoun", "никто"},
            {"pronoun", "этот"},
            {"pronoun", "весь"},
            {"numeral", "один"},
            {"numeral", "три"},
            {"numeral", "пять"},
            {"numeral", "десять"},
            {"numeral", "девятнадцать"},
            {"ordinal", "первый"},
            {"ordinal", "второй"},
            {"preposition", "на"},
            {"preposition", "через"},
            {"preposition", "перед"},
            {"preposition", "около"},
            {"conjunction", "или"},
            {"conjunction", "чтобы"},
            {"conjunction", "если"},
            {"particle", "не"},
            {"particle", "же"},
            {"particle", "вот"},
            {"particle", "даже"},
            {"interjection", "ах"},
            {"interjection", "ура"},
            {"interjection", "увы"},
            {"interjection", "ой"},
            {"proper name", "москва"},
            {"proper name", "россия"},
            {"proper name", "иван"},
            {"proper name", "наташа"},
            {"proper name", "сибирь"},
            {"abbreviation", "ссср"},
            {"abbreviation", "гэс"},
            {"abbreviation", "мвд"},
            {"abbreviation", "кг"},
            {"abbreviation", "га"},
            {"plural", "столы"},
            {"plural", "коты"},
            {"plural", "книги"},
            {"plural", "окна"},
            {"plural", "люди"},
            {"plural", "дети"},
            {"plural", "зубья"},
            {"inflected form", "стола"},
            {"inflected form", "книгу"},
            {"inflected form", "окном"},
            {"inflected form", "водой"},
            {"inflected form", "котам"},
            {"inflected form", "лет"},
        };
        for (const auto &row : rows) {
            const QString word = QString::fromUtf8(row[1]);
            QTest::newRow(qPrintable(QString::fromUtf8(row[0]) + u' ' + word)) << word;
        }
    }
    void nonNounsAbsent()
    {
        QFETCH(QString, word);
        QVERIFY(!dictionary_.contains(word));
    }

    // Nouns a player types and expects accepted: stems that also make verbs,
    // nouns that are also adjectives or participles, indeclinables, nouns
    // that share a spelling with a pronoun or preposition, newer words that
    // only the morphological dictionary has, and short everyday nouns the
    // generator takes from its hand list (ник, велик as a bicycle).
    void expectedNounsPresent_data()
    {
        QTest::addColumn<QString>("word");
        const char *const nouns[] = {
            "запах",
            "запас",
            "подвиг",
            "печь",
            "пух",
            "ушиб",
            "стих",
            "течь",
            "хрип",
            "изверг",
            "простой",
            "заключенный",
            "вселенная",
            "пари",
            "бордо",
            "суахили",
            "ничья",
            "плюс",
            "минус",
            "тренд",
            "стартап",
            "банкомат",
            "соцсеть",
            "лейбл",
            "тюнинг",
            "запчасть",
            "фитнес",
            "черт",
            "смартфон",
            "интернет",
            "блогер",
            "ноутбук",
            "сайт",
            "офис",
            "выборы",
            "окрестности",
            "ребята",
            "трусы",
            "ник",
            "велик",
            "рэп",
            "ролл",
            "эго",
            // nouns of middle frequency that only the morphological
            // dictionary has, of four letters too
            "косатка",
            "госпошлина",
            "старпом",
            "соцзащита",
            "телезвезда",
            "полиэстер",
            "далматинец",
            "агробизнес",
            "кардиган",
            "чизбургер",
            "замах",
            "каяк",
            "стриминг",
            "филфак",
            "биогаз",
            // nouns whose forms are also another word's forms
            "стража",
            "духи",
            "роды",
            "манка",
            "ком",
            // substantivised plurals
            "данные",
            "наличные",
            "чаевые",
            // mild insults and colloquial nouns, which are words of the
            // language; the generator keeps out slurs, obscene words and the
            // harshest abuse only
            "дурак",
            "дура",
            "идиот",
            "придурок",
            "хам",
            "подлец",
            "негодяй",
            "урод",
            "калека",
            "мент",
            "лох",
            "жратва",
            "задница",
            // standard spellings, both of a pair that are two words, and the
            // plural-only shoes players name
            "тег",
            "шопинг",
            "офлайн",
            "москит",
            "счастье",
            "мгновение",
            "воскресенье",
            "воскресение",
            "кеды",
            "тапки",
            "бутсы",
            // nouns beside another noun's case form (заморозки, трибуна)
            "заморозок",
            "трибун",
            // two-letter nouns a player knows
            "ад",
            "еж",
            "щи",
            "юг",
            "ус",
        };
        for (const char *n : nouns)
            QTest::newRow(n) << QString::fromUtf8(n);
    }
    void expectedNounsPresent()
    {
        QFETCH(QString, word);
        QVERIFY(dictionary_.contains(word));
    }

    // The computer says whatever the dictionary holds.
    void keptOutAbsent_data()
    {
        QTest::addColumn<QString>("word");
        const char *const rows[][2] = {
            {"slur", "жид"},
            {"slur", "кацап"},
            {"slur", "москаль"},
            {"slur", "негритос"},
            {"slur", "хохол"},
            {"slur", "чурка"},
            {"obscene", "курва"},
            {"obscene", "шалава"},
            {"obscene", "потаскуха"},
            {"obscene", "хер"},
            {"obscene", "блядь"},
            {"obscene", "сука"},
            {"obscene", "говно"},
            {"obscene", "ублюдок"},
            {"organisation", "госдума"},
            {"organisation", "зил"},
            {"organisation", "физтех"},
            {"organisation", "гоминьдан"},
            {"brand", "опель"},
            {"brand", "мерседес"},
            {"brand", "тойота"},
            {"brand", "форд"},
            {"brand", "волга"},
            {"brand", "кобол"},
            {"brand", "фортран"},
            {"brand", "сбербанк"},
            {"slur", "немчура"},
            {"slur", "нацмен"},
            {"slur", "фриц"},
            {"slur", "ватник"},
            {"disability slur", "дебил"},
            {"disability slur", "даун"},
            {"orientation slur", "педик"},
            {"harsh abuse", "мразь"},
            {"harsh abuse", "ублюдок"},
            {"vulgar", "сиська"},
            {"vulgar", "порнуха"},
            {"name", "чебурашка"},
            {"name", "дюймовочка"},
            {"brand", "матрикс"},
            {"brand", "мессершмитт"},
            {"fragment", "кутюр"},
            {"fragment", "покус"},
            {"case form", "терм"},
            {"case form", "бакенбард"},
            {"case form", "серпантина"},
            {"variant spelling", "тэг"},
            {"variant spelling", "шоппинг"},
            {"variant spelling", "оффлайн"},
            {"variant spelling", "москито"},
            {"variant spelling", "счастие"},
            {"variant spelling", "мгновенье"},
            {"variant spelling", "желанье"},
            {"name", "амелия"},
            {"name", "юра"},
            {"adjective", "головной"},
            {"adjective", "синенькая"},
            {"adjective", "старшенький"},
            {"adjective", "холодное"},
            {"adjective", "чужое"},
            {"adjective", "апикальный"},
            {"adjective", "дорсальный"},
            {"adjective", "назальный"},
            {"adjective", "велярный"},
            {"adjective", "увулярный"},
            {"plural", "плечи"},
            {"plural", "каменья"},
            {"plural", "коренья"},
            {"plural", "телеса"},
            {"plural", "словеса"},
            {"plural", "деньга"},
            {"junk", "энд"},
            {"junk", "гуд"},
            {"junk", "тьюринг"},
            {"junk", "госплан"},
            {"junk", "цимлянское"},
            {"note", "си"},
            {"note", "ми"},
            {"letter", "аз"},
            {"unit", "ар"},
            {"fragment", "го"},
            {"fragment", "аи"},
            {"fragment", "па"},
            {"fragment", "су"},
            // the weak computer says every fitting short word: those met in
            // no form are out
            {"short and rare", "азол"},
            {"short and rare", "жеода"},
            {"short and rare", "ионит"},
            {"short and rare", "бурат"},
            {"short and rare", "ионол"},
            {"short and rare", "кинин"},
            {"short and rare", "сопор"},
            {"short and rare", "жуир"},
            {"short and rare", "имид"},
        };
        for (const auto &row : rows) {
            const QString word = QString::fromUtf8(row[1]);
            QTest::newRow(qPrintable(QString::fromUtf8(row[0]) + u' ' + word)) << word;
        }
    }
    void keptOutAbsent()
    {
        QFETCH(QString, word);
        QVERIFY(!dictionary_.contains(word));
    }

    // The computer says the first fitting word of a length in file order, so
    // within each length the everyday nouns must come before the jargon it
    // used to say.
    void commonBeforeRare_data()
    {
        QTest::addColumn<QStringList>("common");
        QTest::addColumn<QStringList>("rare");
        const auto list = [](const char *text) { return QString::fromUtf8(text).split(u' '); };
        QTest::newRow("3") << list("дом кот сон нос лес сад чай рот сыр мяч лук час")
                           << list("жом одр лаж аир");
        // сани: its forms are all a name's too (Сани, Саней), which once left
        // it with no count, among the words met nowhere
        QTest::newRow("4")
            << list("мама папа глаз окно нога ночь река хлеб снег друг стол вода сани")
            << list("диен пимы диол ирга");
        QTest::newRow("5") << list("книга школа улица земля место город песня семья птица война")
                           << list("ванта пахит крица оксим пирен");
        QTest::newRow("6") << list("машина собака дерево солнце письмо минута неделя работа погода")
                           << list("натрон алунит афония глазет");
        QTest::newRow("7") << list(
                                  "человек ребенок учитель самолет картина магазин девочка телефон")
                           << list("амилоид фильера аэролит изохора");
        QTest::newRow("8") << list("квартира праздник компания водитель ресторан больница директор")
                           << list("станиоль итабирит фототроф");
        QTest::newRow("9") << list("программа президент отношение замечание население")
                           << list("миаргирит изосейста диоскорея");
    }
    void commonBeforeRare()
    {
        QFETCH(QStringList, common);
        QFETCH(QStringList, rare);
        QHash<QString, qsizetype> place;
        for (qsizetype i = 0; i < words_.words.size(); ++i)
            place.insert(words_.words[i], i);
        for (const QString &w : common + rare)
            QCOMPARE(w.size(), common.constFirst().size()); // one bucket per row
        qsizetype lastCommon = -1;
        for (const QString &w : std::as_const(common)) {
            QVERIFY2(place.contains(w), qPrintable(w));
            lastCommon = std::max(lastCommon, place.value(w));
        }
        // a rare word may also be gone: the strong computer's first answers
        // are read, and the rare ones among them leave the list
        for (const QString &w : std::as_const(rare))
            QVERIFY2(!place.contains(w) || place.value(w) > lastCommon, qPrintable(w));
    }

    // A noun that shares its forms with a common word of another part of
    // speech or another lemma (деньга beside деньги, частность in "в
    // частности", той beside the pronoun) is ranked by its own uses, so the
    // computer does not say it among the first words.
    void borrowedRanksLate_data()
    {
        QTest::addColumn<QString>("word");
        // том and железа are common in forms of their own (томах, железы)
        for (const char *w :
             {"деньга", "го",       "частность", "протяжение", "той",    "втора", "гран",
              "реал",   "обо",      "мол",       "энд",        "уж",     "парка", "леса",
              "округа", "максима",  "жила",      "коп",        "графа",  "ворот", "спора",
              "ком",    "пола",     "тура",      "мощи",       "знать",  "рака",  "уха",
              "надел",  "дон",      "боб",       "ник",        "цезарь", "мари",  "виктория",
              "майя",   "вероника", "амур"})
            QTest::newRow(w) << QString::fromUtf8(w);
    }
    void borrowedRanksLate()
    {
        QFETCH(QString, word);
        const qsizetype line = words_.words.indexOf(word);
        QVERIFY2(line < 0 || line >= 5000,
                 qPrintable(word + " at line " + QString::number(line + 1)));
    }

    // Adjective and participle forms are not nouns: every entry with a full
    // adjective ending is one of the substantivised nouns kept on purpose.
    // (-ий and -ой end everyday nouns too: бой, кий, герой.)
    void noAdjectiveForms()
    {
        static const QStringList substantives =
            QString::fromUtf8(
                "автомастерская аппаратная арестованный безработный беременная "
                "бильярдная благоверная благоверный благочинный блинная бойлерная "
                "болеутоляющее борзая будущее булочная бургонское вагоновожатая "
                "вагоновожатый ванная вахтенный взводный взрослый военнопленный "
                "военный вожатая вожатый вселенная всенощная высокопреосвященный "
                "вычитаемое гласный гончая горничная горючее гостиная данные "
                "двугласный делимое детская диспетчерская дневальный дозорный "
                "докладная душевая жаркое жаропонижающее жвачное животное закладная "
                "заключенный закусочная заливное запятая земноводное злотый ископаемое "
                "испытуемый караульный касательная кахетинское кладовая конвойный "
                "копытное кормчая котельная кратное крестная крестный кривая купчая "
                "легкое мастерская махальный метаданные млекопитающее мороженое "
                "мостовая мочегонное набережная накладная наличные нареченный "
                "насекомое настоящее невоеннообязанная невоеннообязанный нервнобольная "
                "новоприезжая озимые оперуполномоченный осужденный отступное "
                "парикмахерская первородящая передняя пивная пионервожатая "
                "пионервожатый пирожное пленный подзащитная подзащитный подлежащее "
                "подноготная подозреваемый подследственный подсудимый подъемные "
                "пожарный политзаключенная политзаключенный полубезработный "
                "полугласный посевная посыльный прачечная преисподняя преосвященный "
                "приданое придворный приемная прилагательное пристяжная присяжный "
                "прихожая провожатый производная проходная прошлое прямая пятиалтынный "
                "разнорабочая раненый рейнское родословная ротный рукокрылое "
                "рукопашная рюмочная сборная сельтерская сказуемое слабительное "
                "слагаемое сладкое слизистая согласный содержимое спиртное "
                "ссыльнокаторжный столовая существительное телеведущая токайское "
                "трапезная уборная участковый ученый учительская хожалый целковый "
                "целое чаевые чайная частное челобитная числительное шампанское "
                "шашлычная юродивый")
                .split(u' ');
        static const QRegularExpression ending(QStringLiteral("(ый|ое|ее|ые|яя|ая)$"));
        const QSet<QString> kept(substantives.cbegin(), substantives.cend());
        QStringList bad;
        for (const QString &w : std::as_const(words_.words)) {
            if (ending.match(w).hasMatch() && !kept.contains(w) && w != u"стая" && w != u"свая")
                bad.append(w);
        }
        QVERIFY2(bad.isEmpty(), qPrintable(sample(bad)));
    }

    // Two-letter words are those a player knows; the names of notes and
    // letters and the fragments stay out.
    void twoLetterWordsKnown()
    {
        const QStringList known =
            QString::fromUtf8("ад ас еж ил ом ум ус уж щи юг яд як яр").split(u' ');
        QStringList bad;
        for (const QString &w : std::as_const(words_.words)) {
            if (w.size() == 2 && !known.contains(w))
                bad.append(w);
        }
        QVERIFY2(bad.isEmpty(), qPrintable(sample(bad)));
    }

    // A main word stands on its own in the singular: nouns of set phrases
    // (по прошествии, в отместку) and singulars of plural nouns are not.
    void mainWordsStandAlone_data()
    {
        QTest::addColumn<QString>("word");
        for (const char *w :
             {"прошествие", "отместка", "старинка", "неузнаваемость", "апартамент", "морепродукт"})
            QTest::newRow(w) << QString::fromUtf8(w);
    }
    void mainWordsStandAlone()
    {
        QFETCH(QString, word);
        QVERIFY(!mainWords_.words.contains(word));
    }

    // Main words are everyday nouns. The generator ranks whole paradigms,
    // which this file cannot rebuild, but a word's own form is part of its
    // paradigm: nearly all main words are common even in that one form.
    // (The list before frequencies were used had two fifths of its words
    // below zipf 2.5 and a fifth below 2.)
    void mainWordsCommon_data()
    {
        QTest::addColumn<int>("zipf");    // times 100
        QTest::addColumn<int>("percent"); // of main words at least that common
        QTest::newRow("zipf 1") << 100 << 99;
        QTest::newRow("zipf 2") << 200 << 96;
        QTest::newRow("zipf 2.5") << 250 << 80;
    }
    void mainWordsCommon()
    {
        QFETCH(int, zipf);
        QFETCH(int, percent);
        static const QHash<QString, int> frequencies = frequencyList();
        QVERIFY2(frequencies.size() > 500000, "tools/data/wordfreq-ru-forms.tsv.gz is missing");
        QStringList rare;
        for (const QString &m : std::as_const(mainWords_.words)) {
            if (frequencies.value(m, 0) < zipf)
                rare.append(m);
        }
        const qsizetype common = mainWords_.words.size() - rare.size();
        QVERIFY2(common * 100 >= mainWords_.words.size() * percent, qPrintable(sample(rare)));
    }

    // The weak computer says every short word that fits, so nearly all of
    // them are met as written; the rest are common in their other forms.
    // (The list before short words had to be in use had one in ten rarer.)
    void shortWordsInUse()
    {
        static const QHash<QString, int> frequencies = frequencyList();
        QVERIFY2(frequencies.size() > 500000, "tools/data/wordfreq-ru-forms.tsv.gz is missing");
        qsizetype shortWords = 0;
        QStringList rare;
        for (const QString &w : std::as_const(words_.words)) {
            if (w.size() < 3 || w.size() > 5)
                continue;
            ++shortWords;
            if (frequencies.value(w, 0) < 150)
                rare.append(w);
        }
        QVERIFY(shortWords > 3000);
        QVERIFY2(rare.size() * 100 <= shortWords * 5, qPrintable(sample(rare)));
    }

    // The strong computer says the longest fitting words first, each length
    // in file order; with the player passing, its first 30 answers on every
    // main word are words in use, nearly all met as written, and so is its
    // very first answer. (The list before this was checked said a word
    // rarer than zipf 1.5 in one answer of eleven, and first on one main
    // word of nine: реформат, самарскит, плоидность.)
    void strongComputerSaysKnownWords()
    {
        static const QHash<QString, int> frequencies = frequencyList();
        QVERIFY2(frequencies.size() > 500000, "tools/data/wordfreq-ru-forms.tsv.gz is missing");
        std::vector<Letters> counts(words_.words.size());
        for (qsizetype i = 0; i < words_.words.size(); ++i)
            QVERIFY(letterCounts(words_.words[i], counts[i]));
        std::vector<qsizetype> byLength(words_.words.size());
        for (qsizetype i = 0; i < words_.words.size(); ++i)
            byLength[i] = i;
        std::stable_sort(byLength.begin(), byLength.end(), [this](qsizetype a, qsizetype b) {
            return words_.words[a].size() > words_.words[b].size();
        });
        qsizetype said = 0;
        QStringList rare;
        QStringList rareFirst;
        for (const QString &m : std::as_const(mainWords_.words)) {
            Letters pool;
            QVERIFY(letterCounts(m, pool));
            int answers = 0;
            for (qsizetype i : byLength) {
                const QString &w = words_.words[i];
                if (answers == 30)
                    break;
                if (w.size() > m.size() || w == m || !contains(pool, counts[i]))
                    continue;
                ++said;
                if (frequencies.value(w, 0) < 150) {
                    rare.append(w);
                    if (answers == 0)
                        rareFirst.append(m + u'/' + w);
                }
                ++answers;
            }
        }
        QVERIFY(said > 20000);
        QVERIFY2(rare.size() * 100 <= said * 3, qPrintable(sample(rare)));
        QVERIFY2(rareFirst.size() * 50 <= mainWords_.words.size(), qPrintable(sample(rareFirst)));
    }
};

QTEST_GUILESS_MAIN(TestDeliveredWords)
#include "tst_delivered_words.moc"
