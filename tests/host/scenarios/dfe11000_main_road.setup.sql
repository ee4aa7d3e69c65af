-- The head office's stock implanted on a day after any entry date the scenario may type: the closing warns.
INSERT INTO IMPLANTESTQ (CDFILIAL, DTIMPLANT) VALUES ('0001', '2099-12-31');
