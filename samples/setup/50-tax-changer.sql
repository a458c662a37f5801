-- The tax-number change: the agent code of the sample agent, and the tax office's register of changes that the
-- online change reads (by old tax number). The service makes the same tables when a copy has none.

CREATE TABLE IF NOT EXISTS TaxChangerAgent (AgentId INTEGER PRIMARY KEY, KJYWRBM TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS TaxOfficeRegistry (OldTaxNo TEXT PRIMARY KEY, NewTaxNo TEXT NOT NULL,
    NewCode TEXT NOT NULL, NewName TEXT NOT NULL);

INSERT INTO TaxChangerAgent (AgentId, KJYWRBM) VALUES (1, '110105000001'), (2, '110105000002');

INSERT INTO TaxOfficeRegistry (OldTaxNo, NewTaxNo, NewCode, NewName)
VALUES ('91110105MA01SAMPLE', '91110105MA01NEWTAX', '110105000101', '北京示例科技股份有限公司');
