#include "RecordStep.h"

#include "DataFile.h"
#include "DataFiles.h"
#include "FolderLock.h"
#include "GameFolders.h"
#include "RecordsFile.h"

#include <QDir>

namespace {

const QString &kRecordsName = DataFiles::Records;

// Room for the name in the disk space reserved before it is asked.
constexpr qsizetype kNameReserve = 4096;

QString notUpdatedText()
{
    return QStringLiteral("\nТаблица рекордов осталась прежней, результат не записан.");
}

RecordStep::Outcome failed(const QString &what)
{
    return {RecordStep::Outcome::Kind::Failed, what + u'.' + notUpdatedText(), {}};
}

// Rewriting a board that could not be read would throw away every result it holds.
bool readCurrent(const QString &path, QList<RecordEntry> &entries, RecordStep::Outcome &failure)
{
    RecordsFile::ReadResult board = RecordsFile::readBoard(path);
    if (board.status == RecordsFile::ReadResult::Status::Unreadable) {
        failure = {RecordStep::Outcome::Kind::Failed, board.error + notUpdatedText(), {}};
        return false;
    }
    entries = RecordsFile::withDeliveredRows(board.entries);
    return true;
}

} // namespace

RecordStep::RecordStep(QString folder, const FileRewrite::Ops &ops, bool readOnly)
    : m_folder(std::move(folder))
    , m_ops(ops)
    , m_readOnly(readOnly)
{}

RecordStep::~RecordStep() = default;

RecordStep::Outcome RecordStep::begin(int level, int margin, const QString &word)
{
    m_rewrite.reset();
    const QString recordsPath = QDir(m_folder).filePath(kRecordsName);
    QList<RecordEntry> entries;
    Outcome failure;
    if (!readCurrent(recordsPath, entries, failure))
        return failure;
    if (RecordsFile::findTarget(entries, level, margin) < 0)
        return {};

    // The new board's file is made, and disk space for it reserved, before
    // the name is asked, so that a folder or a disk that takes no board is
    // told without asking for a name in vain.
    if (m_readOnly)
        return failed(DataFile::fileErrorText(kRecordsName, GameFolders::readOnlyReason()));
    auto rewrite = std::make_unique<FileRewrite>(recordsPath, m_ops);
    {
        const FolderLock lock(m_folder);
        if (!lock.acquired())
            return failed(DataFile::fileErrorText(kRecordsName, lock.reason()));
        const qsizetype reserve =
            RecordsFile::boardBytes(entries).size() + DataFile::encode(word).size() + kNameReserve;
        if (!rewrite->prepare(reserve))
            return failed(rewrite->error());
    }
    m_rewrite = std::move(rewrite);
    m_level = level;
    m_margin = margin;
    m_word = word;
    return {Outcome::Kind::NeedsName,
            QStringLiteral(
                "УРА! Ваш результат достоен занесения в таблицу рекордов! Введите ваше имя: "),
            QStringLiteral("Введение имени")};
}

RecordStep::Outcome RecordStep::enterName(const QString &name)
{
    if (!m_rewrite)
        return {};
    // Given up whatever happens next: the temporary file goes with it.
    const std::unique_ptr<FileRewrite> rewrite = std::move(m_rewrite);
    const QString recordsPath = QDir(m_folder).filePath(kRecordsName);

    // Another game in the same folder may have entered a record while the
    // name was typed: the board is read again under the lock, and the record
    // goes where it belongs on the board as it is now.
    const FolderLock lock(m_folder);
    if (!lock.acquired())
        return failed(DataFile::fileErrorText(kRecordsName, lock.reason()));
    QList<RecordEntry> entries;
    Outcome failure;
    if (!readCurrent(recordsPath, entries, failure))
        return failure;
    const int target = RecordsFile::findTarget(entries, m_level, m_margin);
    if (target < 0) {
        return {Outcome::Kind::Failed,
                QStringLiteral("Пока вы вводили имя, другая игра записала в таблицу рекордов "
                               "лучшие результаты, и ваш в неё уже не проходит."),
                {}};
    }
    entries[target] =
        RecordEntry{QString::number(m_level), QString::number(m_margin), m_word, name};
    if (!rewrite->commit(RecordsFile::boardBytes(entries)))
        return failed(rewrite->error());
    return {Outcome::Kind::Entered, {}, {}};
}
