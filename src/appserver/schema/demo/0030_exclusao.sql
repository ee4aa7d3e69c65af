-- The deletion's refusals in the demo: a quality occurrence on Rio's purchase 0001/0000000008, a monthly
-- calculation base holding the transfer 0001/0000000010, and Curitiba's accounting integrated up to the end of
-- October (its October purchases are the ledger's now).
INSERT INTO MOVOCORR (CDFILIAL, NRLANCTONF, NROCORRMOV, DTOCORRMOV, DSOCORRMOV) VALUES ('0001', '0000000008', '0000000412', '2026-12-10', 'Embalagens avariadas no recebimento');
INSERT INTO BASECALCMENSAL (CDFILIAL, NRLANCTONF, NRBASECALC) VALUES ('0001', '0000000010', '202612');
INSERT INTO FECHACONTABIL (CDFILIAL, DTFECHAMENTO) VALUES ('0003', '2026-10-31');
