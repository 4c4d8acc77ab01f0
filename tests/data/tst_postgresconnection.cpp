#include "data/database.h"
#include "data/postgresconnection.h"
#include "data/serverpassword.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>
#include <array>
#include <csignal>
#include <libpq-fe.h>
#include <limits>
#include <map>

namespace {

SqlValue toSql(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QString:
        return v.toString();
    default:
        return {};
    }
}

// Runs a statement to its end, collecting the first column of every row.
Status run(Connection& connection, const QString& sql, const QVariantList& values = {},
           QStringList* firstColumn = nullptr)
{
    std::vector<SqlValue> bound;
    for (const QVariant& v : values)
        bound.push_back(toSql(v));
    Status error;
    auto cursor = connection.prepare(sql, bound, error);
    if (!cursor)
        return error;
    while (cursor->next()) {
        if (firstColumn)
            firstColumn->append(cursor->text(0));
    }
    return cursor->status();
}

QStringList column(Connection& connection, const QString& sql, const QVariantList& values = {})
{
    QStringList rows;
    if (const Status status = run(connection, sql, values, &rows); !status)
        return {QStringLiteral("error: ") + status.message()};
    return rows;
}

/** The options libpq reads from `settings`, by keyword. */
std::map<QString, QString> optionsOf(const QString& settings)
{
    std::map<QString, QString> options;
    PQconninfoOption* parsed = PQconninfoParse(settings.toUtf8().constData(), nullptr);
    for (const PQconninfoOption* option = parsed; option && option->keyword; ++option)
        if (option->val && *option->val)
            options[QString::fromUtf8(option->keyword)] = QString::fromUtf8(option->val);
    PQconninfoFree(parsed);
    return options;
}

} // namespace

/** The server engine's connection, against the server named by QUORVANE_TEST_PG (see
 *  scripts/pg-test-cluster.sh), in a database of its own. */
class TestPostgresConnection : public QObject {
    Q_OBJECT

    QString m_settings = qEnvironmentVariable("QUORVANE_TEST_PG");
    QString m_database;
    std::unique_ptr<PostgresConnection> m_db;

    std::unique_ptr<PostgresConnection> connect()
    {
        auto opened = PostgresConnection::open(m_settings, m_database);
        return opened ? std::move(opened.value()) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (m_settings.isEmpty())
            return;
        m_database = QStringLiteral("quorvane_test_%1_%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QRandomGenerator::global()->bounded(1000000));
        auto admin = PostgresConnection::open(m_settings);
        QVERIFY2(admin, qPrintable(admin.status().message()));
        QVERIFY(run(**admin, QStringLiteral("CREATE DATABASE ") + m_database));
        m_db = connect();
        QVERIFY(m_db);
        QVERIFY(run(*m_db, QStringLiteral("CREATE EXTENSION citext")));
    }

    void cleanupTestCase()
    {
        if (m_database.isEmpty())
            return;
        m_db.reset();
        auto admin = PostgresConnection::open(m_settings);
        QVERIFY(admin);
        QVERIFY(run(**admin, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_database)));
    }

    void init()
    {
        const QByteArray test = QTest::currentTestFunction();
        if (test == "placeholders" || test == "failedConnectionsHideThePassword" ||
            test == "aToolGetsThePasswordApartFromTheOtherSettings")
            return;
        if (!m_db)
            QSKIP("QUORVANE_TEST_PG names no server to test against");
        m_db->rollback(); // what a failed test may have left open
        QVERIFY(run(*m_db, QStringLiteral("DROP TABLE IF EXISTS Customer")));
        QVERIFY(run(*m_db,
                    QStringLiteral("CREATE TABLE Customer (CustID citext COLLATE \"C\" NOT NULL "
                                   "UNIQUE, CustName citext COLLATE \"C\", Balance bigint, Rate "
                                   "double precision, PostDate citext COLLATE \"C\", rowid bigint "
                                   "GENERATED ALWAYS AS IDENTITY)")));
        QVERIFY(
            run(*m_db, QStringLiteral("INSERT INTO Customer (CustID, CustName) VALUES ('alice', "
                                      "'Alice'), ('Bob', 'Robert'), ('carol', 'it''s ?'), ('a%b', "
                                      "NULL)")));
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("portable");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("typed");
        QTest::newRow("literal") << "SELECT 'it''s ?', ?, 'Grüße?'"
                                 << "SELECT 'it''s ?', $1, 'Grüße?'"
                                 << "0";
        QTest::newRow("backslash is plain") << "WHERE a LIKE ? ESCAPE '\\' AND b = ?"
                                            << "WHERE a LIKE $1 ESCAPE '\\' AND b = $2"
                                            << "00";
        QTest::newRow("escape string") << "SELECT E'\\'?', e'?', ?"
                                       << "SELECT E'\\'?', e'?', $1"
                                       << "0";
        QTest::newRow("quoted name") << "SELECT \"a?\"\"?\", ?"
                                     << "SELECT \"a?\"\"?\", $1"
                                     << "0";
        QTest::newRow("comments") << "SELECT ? -- why?\n, /* a /* ? */ ? */ ?"
                                  << "SELECT $1 -- why?\n, /* a /* ? */ ? */ $2"
                                  << "00";
        QTest::newRow("dollar quoted") << "SELECT $x$ ? $x$, $$?$$, ?"
                                       << "SELECT $x$ ? $x$, $$?$$, $1"
                                       << "0";
        QTest::newRow("unterminated") << "SELECT ?, 'abc ?"
                                      << "SELECT $1, 'abc ?"
                                      << "0";
        QTest::newRow("tested for null")
            << "WHERE (? IS NULL OR a = ?) AND (?) is not null AND ? ISNULL AND ? IS DISTINCT "
               "FROM a AND ? IS NULLX"
            << "WHERE ($1 IS NULL OR a = $2) AND ($3) is not null AND $4 ISNULL AND $5 IS "
               "DISTINCT FROM a AND $6 IS NULLX"
            << "101100";
    }

    void placeholders()
    {
        QFETCH(QString, portable);
        QFETCH(QString, server);
        QFETCH(QString, typed);
        const ServerStatement statement = ServerStatement::fromPortable(portable);
        QCOMPARE(QString::fromUtf8(statement.text), server);
        QString needsType;
        for (bool b : statement.needsType)
            needsType += b ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(needsType, typed);
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("largest") << "Balance" << QVariant(std::numeric_limits<qint64>::max())
                                 << "9223372036854775807";
        QTest::newRow("smallest") << "Balance" << QVariant(std::numeric_limits<qint64>::min())
                                  << "-9223372036854775808";
        QTest::newRow("real") << "Rate" << QVariant(0.1) << "0.1";
        QTest::newRow("tiny real") << "Rate" << QVariant(-1.25e-300) << "-1.25e-300";
        QTest::newRow("unicode") << "CustName" << QVariant(QStringLiteral("Grüße ✓ \"'?\\"))
                                 << QStringLiteral("Grüße ✓ \"'?\\");
        QTest::newRow("empty text") << "CustName" << QVariant(QString(QLatin1String(""))) << "";
        QTest::newRow("date") << "PostDate" << QVariant(QDate(2024, 2, 29)) << "2024-02-29";
        QTest::newRow("null") << "CustName" << QVariant() << QString();
    }

    void valuesRoundTrip()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QVERIFY(run(*m_db,
                    QStringLiteral("UPDATE Customer SET %1 = ? WHERE CustID = 'alice'").arg(column),
                    {value}));
        const std::array<SqlValue, 1> bound{toSql(value)};
        const QString stored =
            QStringLiteral("SELECT %1 FROM Customer WHERE CustID = ?").arg(column);
        const std::array<SqlValue, 1> key{"alice"};
        for (const auto& [sql, values] :
             {std::pair{stored, std::span<const SqlValue>(key)},
              std::pair{QStringLiteral("SELECT ?"), std::span<const SqlValue>(bound)}}) {
            Status error;
            auto cursor = m_db->prepare(sql, values, error);
            QVERIFY2(cursor && cursor->next(), qPrintable(error.message()));
            QCOMPARE(cursor->isNull(0), value.isNull());
            QCOMPARE(cursor->text(0), text);
            if (value.typeId() == QMetaType::LongLong)
                QCOMPARE(cursor->integer(0), value.toLongLong());
            if (value.typeId() == QMetaType::Double)
                QCOMPARE(cursor->real(0), value.toDouble());
        }
    }

    void serverInfersTextValues_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("rows");
        const QString select = QStringLiteral("SELECT CustID FROM Customer WHERE ");
        QTest::newRow("equal ignores case")
            << select + "CustID = ?" << QVariantList{"ALICE"} << QStringList{"alice"};
        QTest::newRow("order ignores case")
            << "SELECT CustID FROM Customer ORDER BY CustID" << QVariantList{}
            << QStringList{"a%b", "alice", "Bob", "carol"};
        QTest::newRow("like ignores case")
            << select + "CustID LIKE ? ESCAPE '\\' ORDER BY 1" << QVariantList{likeContains("O")}
            << QStringList{"Bob", "carol"};
        QTest::newRow("like escapes") << select + "CustID LIKE ? ESCAPE '\\'"
                                      << QVariantList{likeContains("%")} << QStringList{"a%b"};
        QTest::newRow("optional filter unset")
            << select + "(? IS NULL OR CustID = ?) ORDER BY 1" << QVariantList{QVariant(), {}}
            << QStringList{"a%b", "alice", "Bob", "carol"};
        QTest::newRow("optional filter set") << select + "(? IS NULL OR CustID = ?)"
                                             << QVariantList{"BOB", "BOB"} << QStringList{"Bob"};
        QTest::newRow("coalesce") << "SELECT COALESCE(?, CustName) FROM Customer WHERE "
                                     "CustID = 'BOB'"
                                  << QVariantList{QVariant()} << QStringList{"Robert"};
        QTest::newRow("truth as number")
            << "SELECT ? IS NULL" << QVariantList{QVariant()} << QStringList{"1"};
    }

    void serverInfersTextValues()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, rows);
        QCOMPARE(column(*m_db, sql, values), rows);
    }

    void largeResultsStreamAndMayBeLeftEarly()
    {
        const QString series = QStringLiteral("SELECT g, 'row ' || g FROM generate_series(1, ?) g");
        const std::array<SqlValue, 1> many{200000};
        Status error;
        auto big = m_db->prepare(series, many, error);
        QVERIFY(big && big->next() && big->next());
        QCOMPARE(big->integer(0), 2);
        QCOMPARE(big->text(1), QStringLiteral("row 2"));
        big.reset();
        QCOMPARE(column(*m_db, QStringLiteral("SELECT count(*) FROM Customer")), QStringList{"4"});

        // Inside a transaction the rest is read, not cancelled: a cancel would abort the work.
        QVERIFY(m_db->begin());
        big = m_db->prepare(series, many, error);
        QVERIFY(big && big->next());
        big.reset();
        QVERIFY(run(*m_db, QStringLiteral("DELETE FROM Customer WHERE CustID = 'bob'")));
        QVERIFY(m_db->commit());

        // A statement run while a cursor reads leaves the cursor's rows intact.
        const std::array<SqlValue, 1> some{3000};
        auto outer = m_db->prepare(series, some, error);
        QVERIFY(outer && outer->next());
        QCOMPARE(column(*m_db, QStringLiteral("SELECT count(*) FROM Customer")), QStringList{"3"});
        int count = 1;
        while (outer->next())
            QCOMPARE(outer->integer(0), ++count);
        QCOMPARE(count, 3000);
        QVERIFY(outer->status());
    }

    void errorsCarryTheirKind()
    {
        QCOMPARE(
            run(*m_db, QStringLiteral("INSERT INTO Customer (CustID) VALUES (?)"), {"BOB"}).kind(),
            Status::Kind::Duplicate);
        QCOMPARE(m_db->lastSqlState(), QByteArray("23505"));
        const Status syntax = run(*m_db, QStringLiteral("SELEC 1"));
        QCOMPARE(syntax.kind(), Status::Kind::Failed);
        QCOMPARE(syntax.message(), QStringLiteral("syntax error at or near \"SELEC\""));
        QVERIFY(!run(*m_db, QStringLiteral("SELECT ?"), {1, 2}));

        // A row another session has locked: Busy once the lock timeout passes.
        auto other = connect();
        QVERIFY(other);
        QVERIFY(m_db->begin());
        QVERIFY(run(*m_db, QStringLiteral("UPDATE Customer SET Balance = 1 WHERE CustID = 'bob'")));
        QVERIFY(run(*other, QStringLiteral("SET lock_timeout = 100")));
        QCOMPARE(run(*other, QStringLiteral("UPDATE Customer SET Balance = 2 WHERE CustID = 'bob'"))
                     .kind(),
                 Status::Kind::Busy);
        QCOMPARE(other->lastSqlState(), QByteArray("55P03"));
        QVERIFY(m_db->rollback());

        // The session ended by the server (a restart, say).
        const QString pid = column(*other, QStringLiteral("SELECT pg_backend_pid()")).value(0);
        // Whole numbers travel as bigint; a function taking a 32-bit integer needs the cast.
        QVERIFY(run(*m_db, QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER))"),
                    {pid.toLongLong()}));
        const Status lost = run(*other, QStringLiteral("SELECT 1"));
        QVERIFY2(lost.message().contains(QStringLiteral("cannot be reached")),
                 qPrintable(lost.message()));
        QVERIFY(other->broken());
        QVERIFY(!m_db->broken());
    }

    void serverErrorsSayWhatHappened_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("says");
        const QString raise = QStringLiteral("SELECT raise_state('%1')");
        const auto row = [&](const char* name, const char* state, Status::Kind kind,
                             const char* says) {
            QTest::newRow(name) << QString() << raise.arg(QLatin1String(state))
                                << static_cast<int>(kind) << QString::fromUtf8(says);
        };
        QTest::newRow("statement timeout")
            << "SET statement_timeout = 50"
            << "SELECT pg_sleep(2)" << static_cast<int>(Status::Kind::Cancelled)
            << "The database server stopped the request before it finished (canceling statement "
               "due to statement timeout): it took longer than the server's time limit";
        QTest::newRow("read-only transaction")
            << "SET default_transaction_read_only = on"
            << "INSERT INTO Customer (CustID) VALUES ('dave')"
            << static_cast<int>(Status::Kind::Denied)
            << "The database server accepts no changes at the moment";
        row("lock timeout", "55P03", Status::Kind::Busy,
            "The database is busy on another workstation");
        row("serialization failure", "40001", Status::Kind::Busy,
            "The database is busy on another workstation");
        row("deadlock", "40P01", Status::Kind::Busy, "The database is busy on another workstation");
        row("permission denied", "42501", Status::Kind::Denied,
            "The database server refused the request: the shop's database user lacks a "
            "permission (raised 42501)");
        row("disk full", "53100", Status::Kind::OutOfResources,
            "The database server has run out of disk space");
        row("too many connections", "53300", Status::Kind::OutOfResources,
            "The database server has run out of disk space, memory or connections");
        row("server shutting down", "57P01", Status::Kind::Unreachable,
            "The database server cannot be reached: raised 57P01");
        row("connection failure", "08006", Status::Kind::Unreachable,
            "The database server cannot be reached");
        row("anything else", "22012", Status::Kind::Failed, "raised 22012");
    }

    void serverErrorsSayWhatHappened()
    {
        QFETCH(QString, setup);
        QFETCH(QString, sql);
        QFETCH(int, kind);
        QFETCH(QString, says);
        QVERIFY(run(*m_db, QStringLiteral("CREATE OR REPLACE FUNCTION raise_state(state text) "
                                          "RETURNS void LANGUAGE plpgsql AS $$BEGIN RAISE "
                                          "EXCEPTION 'raised %', state USING ERRCODE = state; "
                                          "END$$")));
        if (!setup.isEmpty())
            QVERIFY(run(*m_db, setup));
        const Status status = run(*m_db, sql);
        QVERIFY(run(*m_db, QStringLiteral("RESET ALL")));
        QVERIFY2(status.message().startsWith(says), qPrintable(status.message()));
        QCOMPARE(static_cast<int>(status.kind()), kind);
        QVERIFY(!m_db->broken());
    }

    void requestsTheServerDoesNotAnswerAreGivenUp_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("says");
        const QString cancelled = QStringLiteral("The database server did not answer within 1 "
                                                 "second, so the request was cancelled");
        const QString closed = QStringLiteral("The database server did not answer within 1 "
                                              "second, nor to the request to cancel");
        const int unreachable = static_cast<int>(Status::Kind::Unreachable);
        QTest::newRow("busy past the limit")
            << false << "statement" << static_cast<int>(Status::Kind::Cancelled) << cancelled;
        QTest::newRow("process stopped, a statement")
            << true << "statement" << unreachable << closed;
        QTest::newRow("process stopped, BEGIN") << true << "begin" << unreachable << closed;
        QTest::newRow("process stopped, preparing a statement used again")
            << true << "prepared" << unreachable << closed;
    }

    void requestsTheServerDoesNotAnswerAreGivenUp()
    {
        QFETCH(bool, stopped);
        QFETCH(QString, request);
        QFETCH(int, kind);
        QFETCH(QString, says);
        auto opened = PostgresConnection::open(m_settings, m_database, 1000);
        QVERIFY(opened);
        PostgresConnection& db = **opened;
        // The server gives up a lock wait before the program gives up on the server.
        QCOMPARE(column(db, QStringLiteral("SHOW lock_timeout")), QStringList{"500ms"});
        const QString again = QStringLiteral("SELECT count(*) FROM Customer WHERE CustID <> ?");
        QVERIFY(run(db, again, {"x"}));
        const pid_t pid = column(db, QStringLiteral("SELECT pg_backend_pid()")).value(0).toInt();
        if (stopped && ::kill(pid, SIGSTOP) != 0)
            QSKIP("The server's processes cannot be stopped from here (run as root)");

        QElapsedTimer waited;
        waited.start();
        const Status status = request == QLatin1String("begin")      ? db.begin()
                              : request == QLatin1String("prepared") ? run(db, again, {"y"})
                              : stopped ? run(db, QStringLiteral("SELECT 1"))
                                        : run(db, QStringLiteral("SELECT pg_sleep(5)"));
        const qint64 ms = waited.elapsed();
        waited.restart();
        const Status next = run(db, QStringLiteral("SELECT 1"));
        const qint64 nextMs = waited.elapsed();
        if (stopped)
            ::kill(pid, SIGCONT);

        QCOMPARE(static_cast<int>(status.kind()), kind);
        QVERIFY2(status.message().startsWith(says), qPrintable(status.message()));
        QVERIFY2(ms >= 1000 && ms < 4000, qPrintable(QString::number(ms)));
        QCOMPARE(db.broken(), stopped);
        // A session given up is not waited on again; one whose request was cancelled goes on.
        QCOMPARE(next.isOk(), !stopped);
        QVERIFY2(nextMs < 500, qPrintable(QString::number(nextMs)));
    }

    void failedConnectionsHideThePassword_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("advised");
        QTest::newRow("no server") << "host=/nonexistent port=1 user=x password=Sesame42" << false;
        QTest::newRow("unreadable URL") << "postgresql://x:Sesame%zz42@localhost/shop" << false;
        // libpq reads what follows the / as the port and the database, and what follows the
        // first @ as the host, and quotes them.
        QTest::newRow("/ in a URL's password")
            << "postgresql://x:Sesame/42Sesame@127.0.0.1:1/shop" << true;
        QTest::newRow("@ in a URL's password")
            << "postgresql://x:Sesame@42Sesame@127.0.0.1:1/shop" << true;
        QTest::newRow("encoded / and @")
            << "postgresql://x:Sesame%2F%4042@127.0.0.1:1/shop" << false;
    }

    void failedConnectionsHideThePassword()
    {
        QFETCH(QString, settings);
        QFETCH(bool, advised);
        const auto opened = PostgresConnection::open(settings);
        QVERIFY(!opened);
        const QString message = opened.status().message();
        QVERIFY(!message.isEmpty());
        QVERIFY2(!message.contains(QStringLiteral("Sesame")), qPrintable(message));
        QCOMPARE(message.contains(QStringLiteral("percent-encoded (%2F for /, %40 for @)")),
                 advised);
        QVERIFY(PostgresConnection::reportedName(settings).isEmpty());
    }

    void aToolGetsThePasswordApartFromTheOtherSettings_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("password");
        QTest::newRow("URL") << "postgresql://clerk:S%2Fe%40cret@db.shop:5433/shop?sslmode=require"
                             << "S/e@cret";
        QTest::newRow("quotes and backslashes")
            << R"(host=db user='o\'brien' password='it\'s' application_name='a b\\c')"
            << "it's";
        QTest::newRow("no password") << "host=db user=clerk"
                                     << "";
    }

    void aToolGetsThePasswordApartFromTheOtherSettings()
    {
        QFETCH(QString, settings);
        QFETCH(QString, password);
        const ServerPassword::Split split = ServerPassword::split(settings);
        QCOMPARE(split.password, password);
        QVERIFY(!split.settings.contains(QStringLiteral("password")));
        auto options = optionsOf(settings);
        options.erase(QStringLiteral("password"));
        QCOMPARE(optionsOf(split.settings), options);
    }
};

QTEST_GUILESS_MAIN(TestPostgresConnection)
#include "tst_postgresconnection.moc"
