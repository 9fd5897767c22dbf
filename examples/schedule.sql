-- The example form's schedule: one row per planner item. The build turns
-- this script into schedule.db next to the example form in the build tree.
CREATE TABLE items (
  "Key" INTEGER PRIMARY KEY,
  StartTime DATETIME NOT NULL,
  EndTime DATETIME NOT NULL,
  Subject VARCHAR(80) NOT NULL,
  Notes TEXT,
  Resource INTEGER NOT NULL DEFAULT 0
);

INSERT INTO items ("Key", StartTime, EndTime, Subject, Notes, Resource) VALUES
  (1, '2026-03-02 09:00', '2026-03-02 10:30', 'Team stand-up', 'Room 2, bring the sprint board', 0),
  (2, '2026-03-02 11:00', '2026-03-02 12:00', 'Dentist', NULL, 1),
  (3, '2026-03-03 14:00', '2026-03-03 16:00', 'Design review', 'Planner drag and drop', 0),
  (4, '2026-03-04 08:30', '2026-03-04 09:00', 'Call supplier', 'Order number 4471', 2),
  (5, '2026-03-05 13:00', '2026-03-05 17:30', 'Workshop', 'Off-site; lunch provided', 1);
