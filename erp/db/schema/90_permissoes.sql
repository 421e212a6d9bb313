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

-- The lock rules hold whoever writes: the role reads the lock documents and the lock history but
-- writes them only through the lock operations (08_bloqueio_operacao.sql), which run with their
-- owner's rights; on the labels it may write every column but the two the history keeps.
REVOKE INSERT, UPDATE, DELETE ON quila_pcp.bloqueio_lote_entrada, quila_pcp.hist_bloqueio_lote_entrada
    FROM quila_user;
REVOKE INSERT, UPDATE ON quila_pcp.lote_entrada FROM quila_user;
DO $$
DECLARE
    v_colunas text;
BEGIN
    SELECT string_agg(quote_ident(column_name), ', ' ORDER BY ordinal_position) INTO v_colunas
      FROM information_schema.columns
     WHERE table_schema = 'quila_pcp' AND table_name = 'lote_entrada'
       AND column_name NOT IN ('bloqueado', 'id_hist_bloqueio_atual')
       AND column_name NOT LIKE 'bloqueio\_atual\_%';
    EXECUTE format('GRANT INSERT (%s), UPDATE (%s) ON quila_pcp.lote_entrada TO quila_user', v_colunas, v_colunas);
END
$$;
-- Functions are callable by everyone by default; the lock operations only by the role, their
-- helpers only by their owner.
REVOKE ALL ON FUNCTION
    quila_pcp.bloqueio_executa_bloqueio_desbloqueio(text, bigint, bigint, text, text, numeric, bigint),
    quila_pcp.bloqueio_executa_desbloqueio_documento(text, bigint, bigint, text, text, text, numeric),
    quila_pcp.bloqueio_executa_liberacao_devolucao(text, bigint, bigint, text, text, text, numeric)
    FROM PUBLIC;
GRANT EXECUTE ON FUNCTION
    quila_pcp.bloqueio_executa_bloqueio_desbloqueio(text, bigint, bigint, text, text, numeric, bigint),
    quila_pcp.bloqueio_executa_desbloqueio_documento(text, bigint, bigint, text, text, text, numeric),
    quila_pcp.bloqueio_executa_liberacao_devolucao(text, bigint, bigint, text, text, text, numeric)
    TO quila_user;
REVOKE ALL ON FUNCTION
    quila_pcp.bloqueio_hora_operacao(),
    quila_pcp.bloqueio_trava_etiquetas(bigint[]),
    quila_pcp.bloqueio_chaves_lista(bigint),
    quila_pcp.bloqueio_etiquetas_lista(bigint),
    quila_pcp.bloqueio_trava_etiquetas_lista(bigint),
    quila_pcp.bloqueio_trava_documentos(numeric[]),
    quila_pcp.bloqueio_trava_etiquetas_documentos(bigint[], bigint[]),
    quila_pcp.bloqueio_etiquetas_retidas(bigint[], bigint[]),
    quila_pcp.bloqueio_recusa_alteradas(bigint),
    quila_pcp.bloqueio_grava_historico(smallint, bigint[], bigint[], text[], bigint, bigint, text,
                                       timestamp without time zone),
    quila_pcp.bloqueio_carimba_documentos(bigint[], bigint, bigint, text, boolean, text,
                                          timestamp without time zone, boolean),
    quila_pcp.bloqueio_libera_etiquetas_documentos(bigint[], bigint[], bigint, bigint, text, text, boolean,
                                                   timestamp without time zone),
    quila_pcp.bloqueio_trava_documento(text, numeric, bigint[]),
    quila_pcp.bloqueio_atual_gravar(bigint[]),
    quila_pcp.bloqueio_atual_preencher()
    FROM PUBLIC;
