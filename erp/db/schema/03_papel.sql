-- Enabling the role QUILA_USER with the installation's role password.
--
-- PostgreSQL has no password-protected roles, and SET ROLE is refused inside SECURITY DEFINER
-- functions. The arrangement: ERP logins are NOT members of quila_user. A session enables the role
-- in two statements, and the password never travels, so no server log can keep it:
--   1. quila.papel_desafio() hands the session the salt and iteration count of the stored key and
--      a fresh random nonce, kept on the server for this session only (a new call replaces it);
--   2. the client derives SaltedPassword = PBKDF2-HMAC-SHA256(password, salt, iterations),
--      ClientKey = HMAC(SaltedPassword, 'Client Key'), StoredKey = SHA-256(ClientKey), and sends
--      proof = ClientKey XOR HMAC(StoredKey, nonce) to quila.habilitar_papel(proof), which
--        a. calls quila.papel_conceder(proof) (SECURITY DEFINER): consumes the nonce, checks that
--           SHA-256(proof XOR HMAC(StoredKey, nonce)) is the stored key, and grants quila_user to
--           the login;
--        b. sets the session's role to quila_user (allowed: the caller is now a member and this
--           function is not SECURITY DEFINER);
--        c. calls quila.papel_revogar() (SECURITY DEFINER), which revokes the membership again.
-- A proof seen in a log is worth nothing: its nonce belonged to another session and is gone, and
-- without StoredKey (readable by the owner only) it reveals no key. The server keeps salt,
-- iterations and StoredKey, never the password.
--
-- A grant can never outlive its transaction, whatever the client does around papel_conceder: the
-- grant records itself in quila.papel_concessao, whose deferred constraint trigger revokes it at
-- commit (or at the end of the statement under SET CONSTRAINTS IMMEDIATE). The role set in step b
-- stays for the session only. An administrator sets the password once with
-- quila.definir_senha_papel(senha); `erpdb create` sets none.

CREATE TABLE quila.senha_papel (
    papel varchar(63) PRIMARY KEY,
    sal bytea NOT NULL,
    iteracoes integer NOT NULL CHECK (iteracoes >= 1),
    chave_armazenada bytea NOT NULL,
    alterado_em timestamp(0) without time zone NOT NULL DEFAULT quila.sysdate(),
    alterado_por varchar(128) NOT NULL DEFAULT quila.usuario()
);
REVOKE ALL ON quila.senha_papel FROM PUBLIC;

-- The nonce handed to each session, by backend process id and start time.
CREATE TABLE quila.papel_desafio (
    pid integer NOT NULL,
    inicio timestamptz NOT NULL,
    nonce bytea NOT NULL,
    CONSTRAINT pk_papel_desafio PRIMARY KEY (pid, inicio)
);
REVOKE ALL ON quila.papel_desafio FROM PUBLIC;

-- Grants made by papel_conceder in the running transaction.
CREATE TABLE quila.papel_concessao (
    usuario name NOT NULL
);
REVOKE ALL ON quila.papel_concessao FROM PUBLIC;

CREATE FUNCTION quila.papel_xor(p_a bytea, p_b bytea) RETURNS bytea
    LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v bytea := p_a;
BEGIN
    IF length(p_a) <> length(p_b) THEN
        RAISE EXCEPTION 'papel_xor: lengths differ';
    END IF;
    FOR i IN 0 .. length(p_a) - 1 LOOP
        v := set_byte(v, i, get_byte(p_a, i) # get_byte(p_b, i));
    END LOOP;
    RETURN v;
END
$$;

-- PBKDF2-HMAC-SHA256 with one 32-byte block.
CREATE FUNCTION quila.papel_pbkdf2(p_senha bytea, p_sal bytea, p_iteracoes integer) RETURNS bytea
    LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog, public, pg_temp
    AS $$
DECLARE
    u bytea := hmac(p_sal || '\x00000001'::bytea, p_senha, 'sha256');
    t bytea := u;
BEGIN
    FOR i IN 2 .. p_iteracoes LOOP
        u := hmac(u, p_senha, 'sha256');
        t := quila.papel_xor(t, u);
    END LOOP;
    RETURN t;
END
$$;
REVOKE ALL ON FUNCTION quila.papel_xor(bytea, bytea), quila.papel_pbkdf2(bytea, bytea, integer) FROM PUBLIC;

CREATE FUNCTION quila.definir_senha_papel(p_senha text) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, public, pg_temp
    AS $$
DECLARE
    v_sal bytea := gen_random_bytes(16);
    v_iteracoes integer := 4096;
    v_chave_cliente bytea;
BEGIN
    IF coalesce(p_senha, '') = '' THEN
        RAISE EXCEPTION 'A senha do papel não pode ser vazia.';
    END IF;
    v_chave_cliente := hmac(convert_to('Client Key', 'UTF8'),
                            quila.papel_pbkdf2(convert_to(p_senha, 'UTF8'), v_sal, v_iteracoes), 'sha256');
    INSERT INTO quila.senha_papel (papel, sal, iteracoes, chave_armazenada)
         VALUES ('quila_user', v_sal, v_iteracoes, digest(v_chave_cliente, 'sha256'))
    ON CONFLICT (papel) DO UPDATE
        SET sal = excluded.sal, iteracoes = excluded.iteracoes,
            chave_armazenada = excluded.chave_armazenada,
            alterado_em = quila.sysdate(), alterado_por = quila.usuario();
END
$$;
REVOKE ALL ON FUNCTION quila.definir_senha_papel(text) FROM PUBLIC;

-- The challenge: salt and iterations (hex) of the stored key and a new nonce (hex) for this session.
-- Without a stored key a random salt is given, so the answer never tells whether one exists.
CREATE FUNCTION quila.papel_desafio(OUT sal text, OUT iteracoes integer, OUT nonce text)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $$
DECLARE
    v_nonce bytea := gen_random_bytes(32);
    v_pid integer := pg_backend_pid();
    v_inicio timestamptz := quila.inicio_sessao();
BEGIN
    SELECT encode(s.sal, 'hex'), s.iteracoes INTO sal, iteracoes
      FROM quila.senha_papel s WHERE s.papel = 'quila_user';
    IF sal IS NULL THEN
        sal := encode(gen_random_bytes(16), 'hex');
        iteracoes := 4096;
    END IF;
    -- Nonces of ended sessions go; this session's is replaced.
    DELETE FROM quila.papel_desafio d
     WHERE NOT EXISTS (SELECT 1 FROM pg_stat_get_activity(NULL) a
                        WHERE a.pid = d.pid AND a.backend_start = d.inicio);
    INSERT INTO quila.papel_desafio (pid, inicio, nonce) VALUES (v_pid, v_inicio, v_nonce)
    ON CONFLICT (pid, inicio) DO UPDATE SET nonce = excluded.nonce;
    nonce := encode(v_nonce, 'hex');
END
$$;

CREATE FUNCTION quila.papel_conceder(p_prova text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $$
DECLARE
    v_nonce bytea;
    v_chave bytea;
    v_prova bytea;
BEGIN
    DELETE FROM quila.papel_desafio
     WHERE pid = pg_backend_pid() AND inicio = quila.inicio_sessao()
    RETURNING nonce INTO v_nonce;
    SELECT chave_armazenada INTO v_chave FROM quila.senha_papel WHERE papel = 'quila_user';
    IF p_prova ~ '^[0-9a-fA-F]{64}$' THEN
        v_prova := decode(p_prova, 'hex');
    END IF;
    IF v_nonce IS NULL OR v_chave IS NULL OR v_prova IS NULL
       OR digest(quila.papel_xor(v_prova, hmac(v_nonce, v_chave, 'sha256')), 'sha256') <> v_chave THEN
        RAISE EXCEPTION 'Senha do papel QUILA_USER inválida.' USING ERRCODE = '28P01';
    END IF;
    -- A login that is already a member (or a superuser) keeps its membership untouched.
    IF NOT pg_has_role(session_user, 'quila_user', 'MEMBER') THEN
        EXECUTE format('GRANT quila_user TO %I', session_user);
        INSERT INTO quila.papel_concessao (usuario) VALUES (session_user);
    END IF;
END
$$;

-- Revokes the grants this transaction made; they are listed in quila.papel_concessao.
CREATE FUNCTION quila.papel_revogar() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_usuario name;
BEGIN
    FOR v_usuario IN DELETE FROM quila.papel_concessao RETURNING usuario LOOP
        IF pg_has_role(v_usuario, 'quila_user', 'MEMBER') THEN
            EXECUTE format('REVOKE quila_user FROM %I', v_usuario);
        END IF;
    END LOOP;
END
$$;

CREATE FUNCTION quila.papel_revogar_no_commit() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    PERFORM quila.papel_revogar();
    RETURN NULL;
END
$$;

CREATE CONSTRAINT TRIGGER tg_papel_concessao AFTER INSERT ON quila.papel_concessao
    DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION quila.papel_revogar_no_commit();

CREATE FUNCTION quila.habilitar_papel(p_prova text) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    PERFORM quila.papel_conceder(p_prova);
    PERFORM set_config('role', 'quila_user', false);
    PERFORM quila.papel_revogar();
END
$$;
