-- Operators log in with a password kept only as a salted Argon2id hash string, made by the same routine as
-- the release passwords.
CREATE TABLE SENHAOPERADOR (
    CDOPERADOR  VARCHAR(12)  NOT NULL PRIMARY KEY REFERENCES OPERADOR (CDOPERADOR),
    DSHASHSENHA VARCHAR(128) NOT NULL,
    DTALTERACAO TIMESTAMP
);

-- Consecutive wrong login passwords per operator code (also codes no operator has, so that they look
-- alike), and until when further tries are refused unverified.
CREATE TABLE FALHALOGIN (
    CDOPERADOR VARCHAR(12) NOT NULL PRIMARY KEY,
    QTFALHAS   INTEGER     NOT NULL,
    DTBLOQATE  TIMESTAMP
);

-- Open sessions, by a hash of their token: the token itself only the client holds.
CREATE TABLE SESSAO (
    CDSESSAO   VARCHAR(64) NOT NULL PRIMARY KEY,
    CDOPERADOR VARCHAR(12) NOT NULL REFERENCES OPERADOR (CDOPERADOR),
    DTINICIO   TIMESTAMP   NOT NULL,
    DTVALIDADE TIMESTAMP   NOT NULL
);

-- A recorded answer belongs to the operator whose call made it: a repeated call finds it by operator and
-- token, so no one reads another's answer, and two operators' tokens never collide.
CREATE TABLE RPC_RESPOSTA_OPERADOR (
    CDOPERADOR   VARCHAR(12) NOT NULL,
    TOKEN        VARCHAR(32) NOT NULL,
    CDCONEXAO    VARCHAR(60) NOT NULL,
    NMMETODO     VARCHAR(60) NOT NULL,
    DSRESPOSTA   TEXT        NOT NULL,
    DTREGISTRO   TIMESTAMP   NOT NULL,
    PRIMARY KEY (CDOPERADOR, TOKEN)
);
INSERT INTO RPC_RESPOSTA_OPERADOR (CDOPERADOR, TOKEN, CDCONEXAO, NMMETODO, DSRESPOSTA, DTREGISTRO)
    SELECT '', TOKEN, CDCONEXAO, NMMETODO, DSRESPOSTA, DTREGISTRO FROM RPC_RESPOSTA;
DROP TABLE RPC_RESPOSTA;
ALTER TABLE RPC_RESPOSTA_OPERADOR RENAME TO RPC_RESPOSTA;
