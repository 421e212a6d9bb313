-- What the role QUILA_USER may do once a session has enabled it. The shared tables behind the
-- session-private views stay with the owner.

GRANT USAGE ON SCHEMA quila, quila_pcp, quila_fis, quila_ven, quila_mat, quila_fin, quila_pec, quila_nfe
    TO quila_user;
GRANT SELECT, INSERT, UPDATE, DELETE
    ON ALL TABLES IN SCHEMA quila_pcp, quila_fis, quila_ven, quila_mat, quila_fin, quila_pec, quila_nfe
    TO quila_user;
GRANT SELECT ON ALL TABLES IN SCHEMA quila TO quila_user;
GRANT INSERT, UPDATE, DELETE ON quila.clausula_in, quila.quila_session TO quila_user;
REVOKE ALL ON quila.clausula_in_sessao, quila.quila_session_sessao, quila.sessao, quila.senha_papel
    FROM quila_user;
REVOKE ALL ON quila_fis.inconsistencia_contabilizacao_sessao FROM quila_user;
-- The role's challenges and pending grants belong to its definer functions only.
REVOKE ALL ON quila.papel_desafio, quila.papel_concessao FROM quila_user;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA quila_pcp, quila_fis TO quila_user;
GRANT SELECT ON public.dual TO PUBLIC;
-- Logins reach quila.habilitar_papel before they hold the role; the tables of quila stay granted to
-- the role only.
GRANT USAGE ON SCHEMA quila TO PUBLIC;
