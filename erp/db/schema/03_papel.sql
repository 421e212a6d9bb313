-- Enabling the role QUILA_USER with the installation's role password.
--
-- PostgreSQL has no password-protected roles, and SET ROLE is refused inside SECURITY DEFINER
-- functions. The arrangement: ERP logins are NOT members of quila_user. quila.habilitar_papel(senha)
-- runs with the caller's rights and, in one transaction,
--   1. calls quila.papel_conceder(senha) (SECURITY DEFINER): checks the password against the stored
--      bcrypt hash, raises on a wrong one, and grants quila_user to the login;
--   2. sets the session's role to quila_user (allowed: the caller is now a member and this function
--      is not SECURITY DEFINER);
--   3. calls quila.papel_revogar() (SECURITY DEFINER), which revokes the membership again.
-- The grant and its revocation commit together, so no other session ever sees the membership and a
-- login cannot SET ROLE quila_user without the password; the role set in step 2 stays for the
-- session. The clear password is never stored: an administrator sets it with
-- quila.definir_senha_papel(senha), which keeps only the hash. `erpdb create` sets none.

CREATE TABLE quila.senha_papel (
    papel varchar(63) PRIMARY KEY,
    hash varchar(100) NOT NULL,
    alterado_em timestamp(0) without time zone NOT NULL DEFAULT quila.sysdate(),
    alterado_por varchar(128) NOT NULL DEFAULT quila.usuario()
);
REVOKE ALL ON quila.senha_papel FROM PUBLIC;

CREATE FUNCTION quila.definir_senha_papel(p_senha text) RETURNS void
    LANGUAGE plpgsql
    AS $$
BEGIN
    IF coalesce(p_senha, '') = '' THEN
        RAISE EXCEPTION 'A senha do papel não pode ser vazia.';
    END IF;
    INSERT INTO quila.senha_papel (papel, hash)
         VALUES ('quila_user', crypt(p_senha, gen_salt('bf', 8)))
    ON CONFLICT (papel) DO UPDATE
        SET hash = excluded.hash, alterado_em = quila.sysdate(), alterado_por = quila.usuario();
END
$$;
REVOKE ALL ON FUNCTION quila.definir_senha_papel(text) FROM PUBLIC;

CREATE FUNCTION quila.papel_conceder(p_senha text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
    AS $$
DECLARE
    v_hash text;
BEGIN
    SELECT hash INTO v_hash FROM quila.senha_papel WHERE papel = 'quila_user';
    IF v_hash IS NULL OR p_senha IS NULL OR crypt(p_senha, v_hash) <> v_hash THEN
        RAISE EXCEPTION 'Senha do papel QUILA_USER inválida.' USING ERRCODE = '28P01';
    END IF;
    -- A login that is already a member (or a superuser) keeps its membership untouched.
    IF NOT pg_has_role(session_user, 'quila_user', 'MEMBER') THEN
        EXECUTE format('GRANT quila_user TO %I', session_user);
        PERFORM set_config('quila.papel_concedido', '1', true);
    END IF;
END
$$;

CREATE FUNCTION quila.papel_revogar() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF current_setting('quila.papel_concedido', true) = '1' THEN
        EXECUTE format('REVOKE quila_user FROM %I', session_user);
        PERFORM set_config('quila.papel_concedido', '', true);
    END IF;
END
$$;

CREATE FUNCTION quila.habilitar_papel(p_senha text) RETURNS void
    LANGUAGE plpgsql
    AS $$
BEGIN
    PERFORM quila.papel_conceder(p_senha);
    PERFORM set_config('role', 'quila_user', false);
    PERFORM quila.papel_revogar();
END
$$;
