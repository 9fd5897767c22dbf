-- The example form's schedule: a week of a team of three, one row per
-- planner item. Resource is the planner's position: 0 Ana, 1 Ben, 2 Cleo.
-- The build turns this script into schedule.db next to the example form in
-- the build tree.
CREATE TABLE items (
  "Key" INTEGER PRIMARY KEY,
  StartTime DATETIME NOT NULL,
  EndTime DATETIME NOT NULL,
  Subject VARCHAR(80) NOT NULL,
  Notes TEXT,
  Resource INTEGER NOT NULL DEFAULT 0
);

INSERT INTO items ("Key", StartTime, EndTime, Subject, Notes, Resource) VALUES
  (1, '2026-03-02 11:00', '2026-03-02 12:00', 'Sprint planning', 'Ana leads; the whole team', 0),
  (2, '2026-03-02 09:00', '2026-03-02 10:00', 'Customer call', 'Ben with the shop owners', 1),
  (3, '2026-03-02 08:30', '2026-03-02 09:30', 'Support rota', 'Cleo on the phones', 2),
  (4, '2026-03-03 13:00', '2026-03-03 14:00', 'Code review', 'Planner drag and drop', 0),
  (5, '2026-03-03 10:30', '2026-03-03 12:00', 'Pairing', 'Ben and Ana, time zones', 1),
  (6, '2026-03-03 10:30', '2026-03-03 11:30', 'Interviews', 'Two front-end candidates', 2),
  (7, '2026-03-04 15:00', '2026-03-04 16:00', 'One to one', 'Ana and Cleo', 0),
  (8, '2026-03-04 12:30', '2026-03-04 13:30', 'Lunch and learn', 'Ben on SQLite', 1),
  (9, '2026-03-04 11:30', '2026-03-04 12:30', 'Design sync', NULL, 2),
  (10, '2026-03-05 08:00', '2026-03-05 08:30', 'Inbox', NULL, 0),
  (11, '2026-03-05 16:30', '2026-03-05 18:00', 'Release checks', 'Version 2.4', 1),
  (12, '2026-03-05 17:30', '2026-03-05 18:30', 'Invoices', 'Month end', 2),
  (13, '2026-03-06 16:30', '2026-03-06 17:30', 'Retrospective', 'Whole team', 0),
  (14, '2026-03-06 08:00', '2026-03-06 09:00', 'Deploy', 'Version 2.4 goes live', 1),
  (15, '2026-03-06 09:30', '2026-03-06 10:30', 'Supplier call', 'Order number 4471', 2);
