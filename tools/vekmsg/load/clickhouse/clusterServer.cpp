#include "tools/vekmsg/load/clickhouse/clusterServer.hpp"

#include "tools/vekmsg/load/databaseError.hpp"
#include "tools/vekmsg/terminal/platform.hpp"
#include "vek/inspect/words/words.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>

namespace vek::tool {

namespace {

// Milliseconds. Whoever has mistyped a host's name need not wait for a minute.
constexpr std::uint64_t firstPatience = 2'000, laterPatience = 60'000;
constexpr std::uint64_t longestPause = 5'000;

constexpr std::string_view sentTable = "vekmsg_rows";

// What a server's answer says: "Code: 60, e.displayText() = DB::Exception: Table a.b doesn't exist., e.what() = ..."
struct refusal_t {
    int code = 0;
    std::string words;
};

enum serverCode_t : int {
    unknownTable = 60,
    unknownDatabase = 81,
    unknownUser = 192,
    wrongPassword = 193,
    passwordMissing = 194,
    alreadyRunning = 216,
    cancelled = 394,
    earlierInsertWaits = 286, // for its copies
    notKnown = 516,           // user or password, at a server of today
};

// What a statement, a column's type or a right has against it stays as it is, though such a server calls it its own
// failure.
bool isForGood(int code) {
    constexpr std::array codes = {6,  10, 16, 20, 36,  41,  42,  43,  44,  47,  48,  50, 53,
                                  62, 69, 70, 72, 115, 131, 164, 291, 349, 359, 386, 497};
    return std::ranges::find(codes, code) != codes.end();
}

refusal_t refusalIn(std::string_view body) {
    refusal_t refusal;
    if (const std::size_t at = body.find("Code: "); at != std::string_view::npos)
        std::from_chars(body.data() + at + 6, body.data() + body.size(), refusal.code);
    for (const std::string_view head : {"e.displayText() = ", "DB::NetException: ", "DB::Exception: "})
        if (const std::size_t at = body.find(head); at != std::string_view::npos)
            body.remove_prefix(at + head.size());
    body = body.substr(0, std::min(body.find(", e.what()"), std::size_t{500}));
    for (const char character : body) // of a stranger: no control characters for the terminal
        if (static_cast<unsigned char>(character) > ' ' && character != '\x7f')
            refusal.words += character;
        else if (!refusal.words.ends_with(' '))
            refusal.words += ' ';
    while (refusal.words.ends_with('.') || refusal.words.ends_with(' '))
        refusal.words.pop_back();
    return refusal;
}

std::string quoted(std::string_view text, char mark) {
    std::string out(1, mark);
    for (const char character : text) {
        if (character == mark || character == '\\')
            out += '\\';
        out += character;
    }
    return out + mark;
}

} // namespace

std::string sqlName(std::string_view name) {
    return quoted(name, '`');
}

std::string sqlHex(std::string_view bytes) {
    constexpr const char *digits = "0123456789ABCDEF";
    std::string out;
    for (const char byte : bytes) {
        out += digits[static_cast<unsigned char>(byte) >> 4];
        out += digits[static_cast<unsigned char>(byte) & 15];
    }
    return out;
}

std::string sqlText(std::string_view bytes) {
    return "unhex('" + sqlHex(bytes) + "')";
}

std::string clusterServer_t::sentRows(std::size_t count) {
    return inspect::joined({"(SELECT * FROM ", sentTable, " LIMIT ", std::to_string(count), ")"});
}

clusterServer_t::clusterServer_t(const std::string &url, bool isPatient)
    : clusterServer_t(httpAddress_t(url), isPatient) {}

clusterServer_t::clusterServer_t(const httpAddress_t &address, bool isPatient)
    : name_(address.server + "/" + address.path), database_(address.path), address_(address), client_(address),
      patience_(firstPatience), isPatient_(false) {
    if (database_.empty() || database_.find('/') != std::string::npos)
        throw usageError_t(name_ + " names no database; write " + address.server + "/DATABASE");
    for (const auto &[name, value] : address.parameters)
        if (name == "cluster" && !value.empty())
            cluster_ = value;
        else if (name == "replicated" && value == "yes")
            isReplicated_ = true;
        else if (name == "servers" && !value.empty())
            servers_ = value;
        else
            throw usageError_t(inspect::joined(
                {"behind the ? of ", name_,
                 " there may stand cluster=NAME, &replicated=yes and &servers=HOST:PORT,HOST:PORT, not \"", name, "=",
                 value, "\""}));
    if ((isReplicated_ || !servers_.empty()) && cluster_.empty())
        throw usageError_t(name_ + ": write ?cluster=NAME in front of the other parameters");
    // A distributed table answers when the rows are where they belong, not when it has put them aside.
    always_ = {{"database", database_}, {"insert_distributed_sync", "1"}};
    constexpr unsigned long currentVersion = 23;
    isCurrent_ = std::strtoul(ask("SELECT version()").c_str(), nullptr, 10) >= currentVersion;
    if (isReplicated_)
        askMajority();
    patience_ = laterPatience;
    isPatient_ = isPatient;
}

// What most copies have is there for good, and whoever asks one that lacks it is told so. Of two copies that is both.
void clusterServer_t::askMajority() {
    const std::string copies = ask(
        "SELECT max(copies) FROM (SELECT count() AS copies FROM system.clusters WHERE cluster = " + sqlText(cluster_) +
        " GROUP BY shard_num)");
    const unsigned long majority = std::strtoul(copies.c_str(), nullptr, 10) / 2 + 1;
    always_.insert(always_.end(), {{"insert_quorum", std::to_string(majority)},
                                   {"insert_quorum_timeout", "20000"}, // milliseconds
                                   {"select_sequential_consistency", "1"}});
    if (isCurrent_)
        always_.emplace_back("insert_quorum_parallel", "0");
}

std::string clusterServer_t::ask(const std::string &statement) {
    std::string answer;
    while (send({}, statement, answer) == outcome_t::tryAgain) {
    }
    return answer;
}

std::vector<std::vector<std::string>> clusterServer_t::table(const std::string &statement) {
    std::vector<std::vector<std::string>> lines(1, std::vector<std::string>(1));
    for (const char character : ask(statement))
        if (character == '\n')
            lines.emplace_back(1);
        else if (character == '\t')
            lines.back().emplace_back();
        else
            lines.back().back() += character;
    lines.pop_back(); // behind the last line's end
    return lines;
}

void clusterServer_t::insert(const std::string &statement, std::string_view rows) {
    packedRows_t packed(rows);
    while (sendRows({{"query", statement}}, packed.bytes()) == outcome_t::tryAgain) {
    }
}

clusterServer_t::outcome_t clusterServer_t::sendRows(httpClient_t::parameters_t parameters, std::string_view packed) {
    parameters.emplace_back("decompress", packedRows_t::isPacked ? "1" : "0");
    parameters.emplace_back("http_native_compression_disable_checksumming_on_decompress", "1");
    std::string answer;
    return send(parameters, packed, answer);
}

// The rows come first, into a table of a session that nobody else knows: what becomes of that is forgotten when it goes
// wrong. Then they are put where they belong, as one block, which a server takes as a whole or not at all.
bool clusterServer_t::insert(const std::string &statement, const std::string &structure, packedRows_t &rows,
                             const std::string &queryName) {
    std::string answer, session;
    do
        session = inspect::joined({queryName, "-", std::to_string(++sessions_)});
    while (send({{"session_id", session}},
                inspect::joined({"CREATE TEMPORARY TABLE ", sentTable, " (", structure, ")"}),
                answer) == outcome_t::tryAgain ||
           sendRows(
               {{"session_id", session}, {"query", inspect::joined({"INSERT INTO ", sentTable, " FORMAT RowBinary"})}},
               rows.bytes()) == outcome_t::tryAgain);
    httpClient_t::parameters_t settings = {{"session_id", session},
                                           {"session_timeout", "1"}, // seconds; then the server forgets the rows
                                           {"query_id", queryName},
                                           {"max_threads", "1"},
                                           {"min_insert_block_size_rows", "100000000"},
                                           {"min_insert_block_size_bytes", "4000000000"}};
    if (isCurrent_) // as logs of many years have
        settings.emplace_back("max_partitions_per_insert_block", "0");
    away_ = insertAway_;
    const bool isDone = send(settings, statement, answer) == outcome_t::done;
    insertAway_ = away_;
    if (isDone) // else they are there until the session's end, and take room
        static_cast<void>(
            send({{"session_id", session}}, inspect::joined({"DROP TEMPORARY TABLE IF EXISTS ", sentTable}), answer));
    return isDone;
}

std::vector<std::unique_ptr<clusterServer_t>> clusterServer_t::all() {
    std::vector<std::string> hosts;
    if (!cluster_.empty())
        for (const auto &line : table("SELECT host_name FROM system.clusters WHERE cluster = " + sqlText(cluster_)))
            hosts.push_back(line[0]);
    if (!servers_.empty()) {
        std::vector<std::string> given;
        for (std::size_t at = 0; at <= servers_.size(); at += given.back().size() + 1)
            given.push_back(servers_.substr(at, servers_.find(',', at) - at));
        if (given.size() != hosts.size())
            throw usageError_t(
                inspect::joined({name_, ": the cluster ", cluster_, " has ", std::to_string(hosts.size()),
                                 " servers, and behind servers= there are ", std::to_string(given.size())}));
        hosts = std::move(given);
    }
    if (std::set<std::string>(hosts.begin(), hosts.end()).size() < hosts.size())
        throw usageError_t(inspect::joined({name_, ": servers of the cluster ", cluster_,
                                            " have one host; say behind the "
                                            "address which they are, &servers=HOST:PORT,HOST:PORT,..."}));
    if (hosts.empty())
        hosts = {""};
    std::vector<std::unique_ptr<clusterServer_t>> all;
    try {
        for (const std::string &host : hosts)
            all.push_back(std::unique_ptr<clusterServer_t>(new clusterServer_t(address_.at(host), isPatient_)));
    } catch (const databaseError_t &error) {
        throw databaseError_t(
            inspect::joined({error.what(), "; rows are taken away on all servers of a cluster, which are "
                                           "asked at this port, or where &servers=HOST:PORT,... says. None was yet; "
                                           "run it again"}));
    }
    return all;
}

std::vector<std::string> clusterServer_t::running() {
    std::vector<std::string> names;
    const std::string query = "SELECT query_id, initial_query_id FROM ", own = query + "system.processes";
    // Of a shard not one server is asked but each that is there.
    const std::string all =
        inspect::joined({own, " UNION ALL ", query, isCurrent_ ? "clusterAllReplicas(" : "cluster(", sqlText(cluster_),
                         ", system, processes)",
                         isCurrent_ ? "" : " SETTINGS max_parallel_replicas = 1000, prefer_localhost_replica = 0"});
    for (const auto &line : table(cluster_.empty() ? own : all))
        names.insert(names.end(), line.begin(), line.end());
    return names;
}

void clusterServer_t::inPieces(std::span<const std::string> texts, std::size_t copies, const use_t &use) {
    constexpr std::size_t statementSize = 200'000; // it takes 256 KB
    while (!texts.empty()) {
        std::string constants;
        std::size_t count = 0;
        for (; count < texts.size() && (count == 0 || constants.size() * copies < statementSize); ++count)
            constants.append(count == 0 ? "" : ", ").append(sqlText(texts[count]));
        use(texts.first(count), constants);
        texts = texts.subspan(count);
    }
}

clusterServer_t::outcome_t clusterServer_t::send(const httpClient_t::parameters_t &settings, std::string_view body,
                                                 std::string &text) {
    httpClient_t::parameters_t parameters = always_;
    parameters.insert(parameters.end(), settings.begin(), settings.end());
    try {
        httpClient_t::answer_t answer = client_.post(parameters, body);
        if (answer.status == 200) {
            away_ = {};
            text = std::move(answer.body);
            return outcome_t::done;
        }
        judge(answer);
    } catch (const connectionError_t &error) {
        waitAfter(error.what(), "; does a ClickHouse server run there?");
    }
    return outcome_t::tryAgain;
}

// What will not change by itself ends the work; a server that is overloaded or can't reach another one gets time.
void clusterServer_t::judge(const httpClient_t::answer_t &answer) {
    const refusal_t refusal = refusalIn(answer.body);
    const std::string why = refusal.words + (refusal.code != 0 ? " (code " + std::to_string(refusal.code) + ")" : "");
    if (refusal.code == 0)
        refuse("it answers like no ClickHouse server (HTTP status " + std::to_string(answer.status) +
               "); is that its port for HTTP, mostly 8123?");
    if (refusal.code == unknownDatabase)
        refuse(inspect::joined({why, "; make it first: CREATE DATABASE ", isReplicated_ ? "IF NOT EXISTS " : "",
                                sqlName(database_), isReplicated_ ? " ON CLUSTER " + sqlName(cluster_) : ""}));
    if (refusal.code == unknownUser || refusal.code == wrongPassword || refusal.code == passwordMissing ||
        refusal.code == notKnown)
        refuse(why + "; user and password stand in the address, http://USER:PASSWORD@HOST..., or in ~/.netrc");
    if (why.find(sentTable) != why.npos)
        return waitAfter("the server has forgotten what was sent"); // as it was started again
    // Another server of the cluster may get its tables a moment later.
    const bool isTableAway = !cluster_.empty() && (refusal.code == unknownTable || why.find("no table") != why.npos);
    const bool isOtherwiseLater = (answer.status >= 500 && !isForGood(refusal.code)) ||
                                  refusal.code == alreadyRunning || refusal.code == cancelled;
    if (!isOtherwiseLater && !isTableAway)
        refuse(why);
    if (refusal.code == earlierInsertWaits && waitedForOther(answer.body))
        return;
    std::string all = why;
    if (isTableAway)
        all += "; each server of a cluster gets its tables when something is loaded through it";
    if (refusal.code == earlierInsertWaits)
        all +=
            "; where a server took the place of another one, SYSTEM RESTART REPLICA on it, of that table with _local "
            "behind its name, counts what it has copied";
    if (isTableAway && !awaitsTables_)
        refuse(all);
    waitAfter(all);
}

// Another loader's write has its copies in a moment. That of a server that is gone for good waits on, though it may
// have them: it stays the same, and false says so.
bool clusterServer_t::waitedForOther(std::string_view refusal) {
    constexpr unsigned moment = 100, longest = 3000; // milliseconds
    const std::size_t at = std::min(refusal.find("part_name: "), refusal.size());
    const std::string_view part = refusal.substr(at, refusal.find('\n', at) - at);
    if (part != earlierInsert_)
        away_ = {};
    earlierInsert_ = part;
    if (away_.waited >= longest)
        return false;
    sleepMilliseconds(moment);
    away_.waited += moment;
    return true;
}

void clusterServer_t::waitAfter(const std::string &why, std::string_view question) {
    if (away_.waited >= patience_ && !isPatient_)
        throw stillAway_t(inspect::joined(
            {name_, ": ", why,
             patience_ == firstPatience ? question
                                        : "; what was loaded is there, and loading the same again goes on behind it"}));
    if (!away_.isTold) {
        away_.isTold = true;
        if (isTerminal(2))
            writeAll(2, "\r\x1b[K"); // there may be a bar of progress
        complain(name_ + ": " + why + "; trying again" +
                 (isPatient_ ? " until it is there" : " for " + std::to_string(patience_ / 1000) + " s"));
    }
    const std::uint64_t left = isPatient_ ? longestPause : patience_ - away_.waited;
    const std::uint64_t pause = std::min(std::clamp<std::uint64_t>(away_.waited, 100, longestPause), left);
    sleepMilliseconds(static_cast<unsigned>(pause));
    away_.waited += pause;
}

void clusterServer_t::refuse(const std::string &why) const {
    throw databaseError_t(name_ + ": " + why);
}

} // namespace vek::tool
