#!/usr/bin/env python3
"""Loads the same logs into Debian's ClickHouse and into the engine of today, and runs on both what there is to run: every
table, every query of the page on archives, rows as JSON, tables that others made, export. Both give the same, and the logs
byte for byte. What the engine of today writes as Parquet another one reads.
   generations.py VEKMSG PROJECT      without the engines it ends with 77; scripts/packages.sh all and cluster bring them
"""
import calendar
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import time

from servers import Server, folder_of_servers, need

vekmsg, project = (os.path.abspath(path) for path in sys.argv[1:3])
engines = f"{project}/build/engines"
need(shutil.which("node"), os.path.isdir(f"{engines}/node_modules/chdb"))
folder = folder_of_servers()


class Current(Server):
    def __init__(self):  # the engine in a process of its own
        self.process = subprocess.Popen(["node", f"{project}/tests/vekmsg/currentServer.mjs", engines, folder],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline())


def run(*command, **more):
    ended = subprocess.run(command, capture_output=True, cwd=folder, **more)
    if ended.returncode != 0:
        raise SystemExit(f"{command} ended with {ended.returncode}: {ended.stderr}")
    return ended.stdout


def same(what, one, other):
    if one != other:
        raise SystemExit(f"WRONG: {what}:\n{one[:2000]}\n-- and --\n{other[:2000]}")
    print(f"right: {what}", flush=True)


def statements(kind=""):
    """Of the page on archives; those that only the engine of today has are asked for by a word in them."""
    page = pathlib.Path(project, "docs/archive.md").read_text()
    all_of_them = [one.strip() for block in re.findall(r"```sql\n(.*?)```", page, re.S) for one in block.split(";")]
    return [one for one in all_of_them if one and (kind in one if kind else not re.search("Parquet|TTL", one))]


def content(server, database, without=()):
    """Of all tables: their rows, in types that both engines write alike."""
    text = ""
    for table in server.ask("SHOW TABLES", database).split():
        if table in ("sources", "marks"):
            continue
        columns = [line.split("\t") for line in
                   server.ask(f"SELECT name, type FROM system.columns WHERE database = '{database}' AND table = '{table}'",
                              database).splitlines()]
        plain = [f"toUInt32({name})" if name == "log_time" else f"arrayMap(x -> round(x, 3), {name})" if "Array(F" in kind
                 else f"round({name}, 3)" if "Float" in kind else f"`{name}`"
                 for name, kind in columns if name not in ("own", *without)]
        key = ", ".join(["source", "byte_offset", *(name for name, _ in columns if name.startswith("element"))])
        text += table + "\n" + server.ask(f"SELECT {', '.join(plain)} FROM {table} ORDER BY {key}", database)
    return text


try:
    servers = [Server(f"{folder}/server").start(), Current()]
    run(vekmsg, "example", "--messages=6000", "fleet")
    logs = [f"fleet/{path.name}" for path in sorted(pathlib.Path(folder, "fleet").iterdir())]
    for server in servers:
        server.ask("CREATE DATABASE fleet", "default")
        # What others made: a column of their own, other parts, types that mean the same.
        server.ask("CREATE TABLE focus_value (source_id UInt64, source String, byte_offset UInt64, own UInt8 DEFAULT 1, "
                   "log_time DateTime, focus_value Float64) ENGINE = MergeTree() PARTITION BY source ORDER BY source_id", "fleet")
        to = f"http://127.0.0.1:{server.port}/fleet"
        for _ in range(2):
            run(vekmsg, "load", "-q", "--into", to, *logs)
        run(vekmsg, "export", "--from", to, "--to", f"back{server.port}")
        run("diff", "-r", "fleet", f"back{server.port}/fleet")
    said = subprocess.run([vekmsg, "load", f"--into=http://me:wrong@127.0.0.1:{servers[1].port}/fleet", os.devnull],
                          capture_output=True, text=True)
    same("a wrong password", (2, True), (said.returncode, "~/.netrc" in said.stderr))
    same("all tables", *(content(server, "fleet") for server in servers))
    for statement in statements():
        same(statement.splitlines()[0], *(server.ask(statement, "fleet") for server in servers))
    for server in servers:
        server.ask("CREATE DATABASE rows", "default")
        for statement in run(vekmsg, "schema", "--sql", "clickhouse", text=True).split(";\n"):
            if statement.strip():
                server.ask(statement, "rows")
        rows = {}
        for line in run(vekmsg, "json", "--rows", *logs, text=True).splitlines():
            rows.setdefault(json.loads(line)["table"], []).append(line)
        for table, lines in rows.items():
            server.ask(f"INSERT INTO {table} FORMAT JSONEachRow\n" + "\n".join(lines), "rows",
                       input_format_skip_unknown_fields=1)
    same("rows as JSON", *(content(server, "rows", ["log_date"]) for server in servers))
    servers[1].ask(statements("Parquet")[0].replace("'messages.parquet'", f"'{folder}/messages.parquet'"), "fleet")
    script = ("const { DuckDBInstance } = require(process.argv[1] + '/node_modules/@duckdb/node-api');"
              "(async () => { const at = await (await DuckDBInstance.create()).connect();"
              "const read = await at.runAndReadAll(`SELECT count(*), count(DISTINCT byte_offset), sum(line) FROM "
              "'${process.argv[2]}/messages.parquet'`); console.log(read.getRowsJson()[0].join('\\t')); })()")
    same("Parquet", run("node", "-e", script, engines, folder, text=True),
         servers[0].ask("SELECT count(), uniqExact(byte_offset), sum(line) FROM messages", "fleet"))
    # What is old goes, months as a whole and the rest of one by rows; and where the server does it by itself.
    os.environ["TZ"] = "UTC"
    for until, what in (("2026-03-01", "old months"), ("2026-03-10", "older rows")):
        minutes = int(time.time() - calendar.timegm(time.strptime(until, "%Y-%m-%d"))) // 60
        for server in servers:
            left = f"SELECT count() FROM messages WHERE NOT ifNull(log_time < toDateTime('{until} 00:00:00', 'UTC'), 0)"
            wanted = server.ask(left, "fleet")
            run(vekmsg, "load", "-q", "--into", f"http://127.0.0.1:{server.port}/fleet", "--keep", f"{minutes}m")
            same(what, wanted, server.ask("SELECT count() FROM messages", "fleet"))
            mutated = server.ask("SELECT DISTINCT table FROM system.mutations ORDER BY table LIMIT 2", "fleet")
            same("  by rows", mutated, "focus_value\n" if until == "2026-03-01" else "cassette\ndevice_status\n")
        same(what, *(content(server, "fleet") for server in servers))
    for statement in statements("TTL"):
        servers[1].ask(statement.replace("3 YEAR", f"{int(time.time() - calendar.timegm((2026, 3, 20, 0, 0, 0))) // 86400} DAY"), "fleet")
    servers[1].ask("OPTIMIZE TABLE messages FINAL", "fleet")
    same("rows that the server takes away by itself",
         servers[0].ask("SELECT count() FROM messages WHERE log_date >= '2026-03-20' OR log_date = '1970-01-01'", "fleet"),
         servers[1].ask("SELECT count() FROM messages", "fleet"))
finally:
    for server in servers:
        server.kill()
    shutil.rmtree(folder, ignore_errors=True)
