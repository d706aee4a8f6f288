// The season page's style sheet: one page for a phone, a desktop and
// paper, with no file to fetch. Written into the page as it stands.
#pragma once

#include "report/html_writer.h"

namespace stintor {

// The raw string ends at the first parenthesis followed by a double quote, so no rule may contain
// that pair. Rule order matters: the media blocks come last because many of their rules, such as
// the static driver column and the visible pre.print, win over equally specific ones only by
// following them. Driver cells repeat their row's background because a sticky cell without one
// would let the scrolled columns show through. The player's selectors name the even rows again to
// outrank the striping. On paper the races' scrolling tables and the overview give way to the
// pre.print text.
inline constexpr FixedMarkup SeasonPageStyle = R"(
:root { color-scheme: light; --ink: #1c2430; --muted: #5b6573; --line: #d5dbe3;
  --band: #f3f6fa; --accent: #1f5fa8; --player: #fff1c2; }
* { box-sizing: border-box; }
body { margin: 0; font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif;
  color: var(--ink); background: #fff; }
header { background: #14365e; color: #fff; padding: 18px 16px 14px; }
header h1 { margin: 0; font-size: 1.6em; letter-spacing: .02em; }
header p { margin: 4px 0 0; color: #d8e4f2; }
header p.note { color: #ffe08a; }
nav { background: #eef2f7; border-bottom: 1px solid var(--line); padding: 6px 12px;
  position: sticky; top: 0; }
nav a { display: inline-block; margin: 2px 10px 2px 0; color: var(--accent);
  text-decoration: none; font-weight: 600; }
main { max-width: 1260px; margin: 0 auto; padding: 8px 14px 32px; }
section { margin-top: 22px; }
h2 { font-size: 1.25em; border-bottom: 2px solid var(--accent); padding-bottom: 3px; margin: 0 0 10px; }
h3 { font-size: 1.05em; margin: 18px 0 6px; }
p.note { color: var(--muted); margin: 4px 0 8px; }
.scroll { overflow-x: auto; -webkit-overflow-scrolling: touch; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; }
th, td { padding: 3px 6px; text-align: right; white-space: nowrap; border-bottom: 1px solid var(--line); }
th { background: var(--band); font-weight: 600; }
td.driver, th.driver, td.text, th.text { text-align: left; }
/* A wide table scrolls under its driver column, which stays in place. */
td.driver, th.driver { position: sticky; left: 0; background: #fff; }
th.driver { background: var(--band); }
tbody tr:nth-child(even) td.driver { background: #fafbfd; }
tbody tr:nth-child(even) { background: #fafbfd; }
tr.player, tbody tr.player:nth-child(even), tr.player td.driver,
tbody tr.player:nth-child(even) td.driver { background: var(--player); font-weight: 700; }
tr.player td.driver::after { content: " \25C0  you"; color: #8a5a00; font-weight: 600; }
td.bonus { color: #8a5a00; }
td.move { text-align: center; color: var(--muted); }
td.move.up { color: #1d7a34; }
td.move.down { color: #b0202e; }
td.correction { color: #b0202e; }
ul.corrections, ul.past-seasons { margin: 6px 0 10px; padding-left: 20px; }
.rules p { margin: 4px 0; color: var(--muted); font-size: .9em; }
.pole { font-size: .75em; background: #14365e; color: #fff; border-radius: 3px; padding: 0 4px;
  margin-left: 4px; vertical-align: 1px; }
table.overview td { text-align: center; }
table.overview td.driver { text-align: left; }
table.overview td.total { font-weight: 700; text-align: right; }
table.overview b { display: inline-block; min-width: 1.6em; }
table.overview small { color: var(--muted); }
table.overview sup { color: #8a5a00; }
figure { margin: 0; }
svg.chart { width: 100%; max-width: 760px; height: auto; display: block; }
svg.chart text { font: 12px system-ui, "DejaVu Sans", sans-serif; fill: var(--muted); }
p.champion { font-size: 1.25em; font-weight: 700; color: #fff; }
svg.chart .grid { stroke: #e3e8ee; }
svg.chart .axis { stroke: #8892a0; }
ul.legend { list-style: none; padding: 0; margin: 6px 0 0; display: flex; flex-wrap: wrap; gap: 4px 16px; }
ul.legend li { display: flex; align-items: center; gap: 6px; }
ul.legend svg { width: 26px; height: 10px; }
.cards { display: grid; grid-template-columns: repeat(auto-fill, minmax(200px, 1fr)); gap: 12px; }
.card { border: 1px solid var(--line); border-radius: 6px; padding: 8px 10px; }
.card h3 { margin: 0 0 4px; }
.card table { width: 100%; }
.card td.driver { white-space: normal; position: static; }
.races { display: flex; flex-wrap: wrap; align-items: flex-start; gap: 8px 24px; }
.races > div { flex: 0 1 auto; min-width: 0; max-width: 100%; }
pre.print { display: none; margin: 0 0 8px; font: 7.5pt/1.2 "DejaVu Sans Mono", monospace; }
tr.next { background: #e4f0ff; font-weight: 600; }
footer { color: var(--muted); font-size: .85em; text-align: center; padding: 12px; }
@media (max-width: 600px) {
  body { font-size: 14px; }
  th, td { padding: 3px 5px; }
  header h1 { font-size: 1.3em; }
  /* The charts are drawn at less than half their size: labels of 22 units
     are 10.5 pixels on a phone 390 pixels wide. */
  svg.chart text { font-size: 22px; }
  svg.chart text.minor, svg.chart text.y-title { display: none; }
}
@media print {
  nav { display: none; }
  header { background: none; color: #000; padding: 0; }
  header p, header p.note, p.champion { color: #000; }
  body { font-size: 10pt; }
  .scroll { overflow: visible; }
  tr.player, tr.player td.driver { background: #eee; }
  td.driver, th.driver { position: static; }
  .races { display: block; }
  .race .scroll, #overview { display: none; }
  pre.print { display: block; }
}
)";

}  // namespace stintor
