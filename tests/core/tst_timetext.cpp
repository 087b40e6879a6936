/*
 * Checks reading a time from text, writing it back and rounding halves to even. Qt Test pairs each
 * slot with the _data slot of the same name and runs it once for each row, so adding a case means
 * adding a row. The fixture holds no state, and the slots may run in any order.
 */
#include "Rounding.h"
#include "TimeText.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

class TestTimeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected values follow one rule: drop the blanks, then take the longest leading part
    // that is a number, or 0 if there is none.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        const double inf = std::numeric_limits<double>::infinity();

        QTest::newRow("whole") << "30" << 30.0;
        QTest::newRow("blanks anywhere") << " 1 2 " << 12.0;
        QTest::newRow("tab inside") << "1\t5" << 15.0;
        QTest::newRow("letters after") << "12abc" << 12.0;
        QTest::newRow("point") << "2.5" << 2.5;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("plus") << "+4" << 4.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("capital exponent, signed") << "25E-1" << 2.5;
        // An exponent mark counts only with digits after it; otherwise the number ends before the
        // "e".
        QTest::newRow("exponent without digits") << "7e" << 7.0;
        QTest::newRow("exponent sign without digits") << "7e+x" << 7.0;
        QTest::newRow("largest range") << "1e308" << 1e308;
        QTest::newRow("overflow") << "1e400" << inf;
        QTest::newRow("negative overflow") << "-1e400" << -inf;
        // The exponent itself is too big for a 64-bit integer, so a parser that accumulates it
        // must saturate, not wrap.
        QTest::newRow("huge exponent") << "5e99999999999999999999999" << inf;
        QTest::newRow("underflow") << "1e-400" << 0.0;
        QTest::newRow("many digits overflow") << QString(400, u'9') << inf;
        // This is 1e-401 without an exponent, below the smallest double (about 4.9e-324), so it
        // becomes 0.
        QTest::newRow("tiny fraction underflow")
            << QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1") << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
        // Reading stops at the "x", which leaves the 0 before it.
        QTest::newRow("hex") << "0x10" << 0.0;
        QTest::newRow("comma is not a point") << "1,5" << 1.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks only") << "   " << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("exponent alone") << "e5" << 0.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("Cyrillic after") << "15сек" << 15.0;
        QTest::newRow("sign twice") << "--5" << 0.0;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(TimeText::parse(text), value);
    }

    // Negative zero compares equal to 0.0 and is not above zero, so a zero of either sign passes.
    void negativeZeroIsNoLimit()
    {
        const double value = TimeText::parse(QStringLiteral("-0"));
        QCOMPARE(value, 0.0);
        QVERIFY(!(value > 0));
    }

    void format_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("c");

        QTest::newRow("whole") << 30.0 << "30"
                               << "30";
        QTest::newRow("half") << 2.5 << "2,5"
                              << "2.5";
        QTest::newRow("below a tenth") << 0.05 << "0,05"
                                       << "0.05";
        // The Russian locale groups thousands by default, so the formatter has to switch that off.
        QTest::newRow("no group separator") << 12345.0 << "12345"
                                            << "12345";
        // Also pins MaxLimit to 1000000; six significant digits in the general format would give
        // 1e+06.
        QTest::newRow("the cap, no exponent") << TimeText::MaxLimit << "1000000"
                                              << "1000000";
        QTest::newRow("shortest digits") << 0.1 << "0,1"
                                         << "0.1";
    }

    void format()
    {
        QFETCH(double, seconds);
        QFETCH(QString, russian);
        QFETCH(QString, c);
        QCOMPARE(TimeText::format(seconds, QLocale(QLocale::Russian, QLocale::Russia)), russian);
        QCOMPARE(TimeText::format(seconds, QLocale::c()), c);
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");

        QTest::newRow("2.5 to even 2") << 2.5 << 2.0;
        QTest::newRow("3.5 to even 4") << 3.5 << 4.0;
        QTest::newRow("4.5 to even 4") << 4.5 << 4.0;
        QTest::newRow("1.5 to even 2") << 1.5 << 2.0;
        QTest::newRow("0.5 to even 0") << 0.5 << 0.0;
        // One representable step off the tie, the nearest whole number wins: 3 here, though 2.5
        // itself gives 2.
        QTest::newRow("just above a half") << std::nextafter(2.5, 3.0) << 3.0;
        QTest::newRow("just below a half") << std::nextafter(3.5, 3.0) << 3.0;
        QTest::newRow("below a half") << 2.4 << 2.0;
        QTest::newRow("above a half") << 2.6 << 3.0;
        QTest::newRow("whole") << 7.0 << 7.0;
        QTest::newRow("-2.5 to even -2") << -2.5 << -2.0;
        QTest::newRow("-3.5 to even -4") << -3.5 << -4.0;
        // The float sum 2 - 2^-24 lies midway between two floats and becomes 2.0 before it is
        // widened to double.
        QTest::newRow("largest float below 1, plus 1")
            << double(std::nextafter(1.0f, 0.0f) + 1.0f) << 2.0;
    }

    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        // The :: is needed: inside the class the plain name finds this slot, which takes no
        // arguments.
        QCOMPARE(::roundHalfEven(value), rounded);
    }
};

QTEST_GUILESS_MAIN(TestTimeText)
#include "tst_timetext.moc"
