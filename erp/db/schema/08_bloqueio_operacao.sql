-- The server side of locking and unlocking labels: one function per operation of the screens, each
-- called in one statement, so an operation writes all its rows (lock document, history rows) or none
-- of them, also when the session dies or the server fails half way. The labels' flags follow from
-- the history (its trigger, 06_bloqueio.sql).
--
-- The operations run with their owner's rights (SECURITY DEFINER, search_path fixed to pg_catalog
-- and pg_temp, every name qualified): the role quila_user may call them but may not write the lock
-- tables itself (90_permissoes.sql). The caller's session still decides what they read and write:
-- quila.usuario() is the login (session_user) and quila.clausula_in is keyed by the backend, neither
-- of which a definer function changes.
--
-- The key lists come from the session's quila.clausula_in: key 1 labels to lock or unlock, key 9
-- lock documents to unlock, key 10 labels to release from a return lock, key 11 the current history
-- entries that the screen showed for the labels of key 1 (checked by the label unlock).
--
-- Several sessions may lock and unlock the same labels at once. Each function therefore
--   1. locks the lock documents it changes, then the labels it changes, each in key order, before it
--      reads their state: writers of one label queue in one order (no deadlock between these
--      functions or with the history trigger, which locks labels the same way), and what a function
--      decides from a label's current history entry is still true when it writes;
--   2. checks, holding those rows, that every label is still in the state the screen showed and the
--      operation expects, and refuses the whole operation otherwise (quila_pcp.bloqueio_recusa_alteradas);
--   3. reads the clock only after those locks: a session that waited for another stamps a time no
--      older than the one it waited for, and its history key (taken after the wait too) is greater,
--      so per label the history's time order, key order and commit order agree;
--   4. takes a label's current entry from lote_entrada.id_hist_bloqueio_atual, which the history
--      trigger keeps on the greatest data_operacao, equal times going to the greater key.
-- A key listed twice gives the label one history row, not two rows with the same time.
--
-- Times are the server clock truncated to the second, as quila.sysdate(); the user is quila.usuario().
-- Texts travel as the client typed them; an empty text is stored as null, as the ERP's own database
-- stores it.

-- Server clock of an operation, read after its locks (statement_timestamp() would be the moment the
-- call arrived, before any wait).
CREATE FUNCTION quila_pcp.bloqueio_hora_operacao() RETURNS timestamp(0) without time zone
    LANGUAGE sql VOLATILE
    AS $$ SELECT date_trunc('second', clock_timestamp())::timestamp(0) without time zone $$;

-- Locks the labels in key order; returns the keys it locked, in that order.
CREATE FUNCTION quila_pcp.bloqueio_trava_etiquetas(p_lotes bigint[]) RETURNS bigint[]
    LANGUAGE sql VOLATILE
    AS $$
    SELECT coalesce(array_agg(t.id_lote_entrada ORDER BY t.id_lote_entrada), '{}')
      FROM (SELECT le.id_lote_entrada
              FROM quila_pcp.lote_entrada le
             WHERE le.id_lote_entrada = ANY (p_lotes)
             ORDER BY le.id_lote_entrada
               FOR NO KEY UPDATE) t
$$;

-- The numbers of key list p_chave that can be keys (whole, in range), as keys.
CREATE FUNCTION quila_pcp.bloqueio_chaves_lista(p_chave bigint) RETURNS SETOF bigint
    LANGUAGE sql STABLE
    AS $$
    SELECT CAST(c.numero AS bigint)
      FROM quila.clausula_in c
     WHERE c.chave = p_chave
       AND c.numero = trunc(c.numero)
       AND c.numero BETWEEN -9223372036854775808 AND 9223372036854775807
$$;

-- The labels named by key list p_chave, in key order, found through the label's primary key (a
-- number that is no whole key names no label).
CREATE FUNCTION quila_pcp.bloqueio_etiquetas_lista(p_chave bigint) RETURNS bigint[]
    LANGUAGE sql STABLE
    AS $$
    SELECT coalesce(array_agg(le.id_lote_entrada ORDER BY le.id_lote_entrada), '{}')
      FROM quila_pcp.lote_entrada le
     WHERE le.id_lote_entrada IN (SELECT k.id FROM quila_pcp.bloqueio_chaves_lista(p_chave) k(id))
$$;

-- Locks the labels of key list p_chave in key order and returns their keys. A key that names no
-- label fails the whole operation: it would otherwise be skipped without a word.
CREATE FUNCTION quila_pcp.bloqueio_trava_etiquetas_lista(p_chave bigint) RETURNS bigint[]
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_lotes bigint[] := quila_pcp.bloqueio_etiquetas_lista(p_chave);
    v_ausente numeric;
BEGIN
    SELECT min(c.numero) INTO v_ausente
      FROM quila.clausula_in c
      LEFT JOIN unnest(v_lotes) l(id) ON CAST(l.id AS numeric) = c.numero
     WHERE c.chave = p_chave
       AND c.numero IS NOT NULL
       AND l.id IS NULL;
    IF v_ausente IS NOT NULL THEN
        RAISE EXCEPTION 'Etiqueta % não encontrada.', v_ausente;
    END IF;
    RETURN quila_pcp.bloqueio_trava_etiquetas(v_lotes);
END
$$;

-- Locks the lock documents named by the numbers in key order; returns the keys of those that exist,
-- in that order.
CREATE FUNCTION quila_pcp.bloqueio_trava_documentos(p_documentos numeric[]) RETURNS bigint[]
    LANGUAGE sql VOLATILE
    AS $$
    SELECT coalesce(array_agg(d.id_bloqueio_lote_entrada ORDER BY d.id_bloqueio_lote_entrada), '{}')
      FROM (SELECT b.id_bloqueio_lote_entrada
              FROM quila_pcp.bloqueio_lote_entrada b
             WHERE b.id_bloqueio_lote_entrada::numeric = ANY (p_documentos)
             ORDER BY b.id_bloqueio_lote_entrada
               FOR NO KEY UPDATE) d
$$;

-- Locks, in key order, the labels that have a lock entry in one of the documents (only those of
-- p_lotes, when given) and returns their keys. The documents must already be locked by the caller:
-- then no lock entry can join them meanwhile. p_lotes is looked up through a hash (IN over its
-- elements): "= ANY" would walk the whole array for every entry, quadratic in a large release.
CREATE FUNCTION quila_pcp.bloqueio_trava_etiquetas_documentos(p_documentos bigint[], p_lotes bigint[])
    RETURNS bigint[]
    LANGUAGE sql VOLATILE
    AS $$
    SELECT quila_pcp.bloqueio_trava_etiquetas(coalesce(array_agg(DISTINCT h.id_lote_entrada), '{}'))
      FROM quila_pcp.hist_bloqueio_lote_entrada h
     WHERE h.id_bloqueio_lote_entrada = ANY (p_documentos)
       AND h.bloqueado = 1
       AND (p_lotes IS NULL OR h.id_lote_entrada IN (SELECT unnest(p_lotes)))
$$;

-- The labels still held by one of the documents (only those of p_lotes, when given, looked up as
-- above): those whose current history entry is a lock entry of the document. Read after the labels
-- were locked.
CREATE FUNCTION quila_pcp.bloqueio_etiquetas_retidas(p_documentos bigint[], p_lotes bigint[])
    RETURNS TABLE (id_lote_entrada bigint, id_bloqueio_lote_entrada bigint, numero_documento text)
    LANGUAGE sql STABLE
    AS $$
    SELECT h.id_lote_entrada, h.id_bloqueio_lote_entrada, CAST(b.numero_documento AS text)
      FROM quila_pcp.bloqueio_lote_entrada b
      JOIN quila_pcp.hist_bloqueio_lote_entrada h ON h.id_bloqueio_lote_entrada = b.id_bloqueio_lote_entrada
      JOIN quila_pcp.lote_entrada le
        ON le.id_lote_entrada = h.id_lote_entrada
       AND le.id_hist_bloqueio_atual = h.id_hist_bloqueio_lote_entrada
     WHERE b.id_bloqueio_lote_entrada = ANY (p_documentos)
       AND h.bloqueado = 1
       AND (p_lotes IS NULL OR h.id_lote_entrada IN (SELECT unnest(p_lotes)))
$$;

-- Refuses the operation when labels changed since the screen showed them: nothing is written, and
-- the text says how many and what to do, for the dialogs to show after their own line.
CREATE FUNCTION quila_pcp.bloqueio_recusa_alteradas(p_alteradas bigint) RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
BEGIN
    IF p_alteradas > 0 THEN
        RAISE EXCEPTION '%',
            CASE WHEN p_alteradas = 1 THEN '1 etiqueta foi alterada'
                 ELSE translate(to_char(p_alteradas, 'FM999,999,999,990'), ',', '.') || ' etiquetas foram alteradas'
            END || ' por outro usuário depois da pesquisa. Nada foi gravado: pesquise novamente e refaça a seleção.';
    END IF;
END
$$;

-- One history row per label of p_lotes, in that order: flag p_bloqueado, the label's document and
-- number from the arrays of the same position (null past their end), the sector, reason and text
-- given, p_agora and the user. Returns how many rows it wrote.
CREATE FUNCTION quila_pcp.bloqueio_grava_historico(
    p_bloqueado smallint, p_lotes bigint[], p_documentos bigint[], p_numeros text[],
    p_id_setor_industria bigint, p_id_motivo_bloqueio bigint, p_texto text,
    p_agora timestamp(0) without time zone)
    RETURNS integer
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_linhas integer;
BEGIN
    INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (
        id_hist_bloqueio_lote_entrada, id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado,
        data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento, observacao_parecer)
    SELECT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'), l.id, p_id_setor_industria, p_id_motivo_bloqueio,
           p_bloqueado, p_agora, quila.usuario(), l.documento, nullif(l.numero, ''), nullif(p_texto, '')
      FROM unnest(p_lotes, p_documentos, p_numeros) WITH ORDINALITY AS l(id, documento, numero, n)
     WHERE l.id IS NOT NULL
     ORDER BY l.n;
    GET DIAGNOSTICS v_linhas = ROW_COUNT;
    RETURN v_linhas;
END
$$;

-- Stamps the documents with the unlocking sector, reason, report, user and time (and the number
-- p_numero_documento when p_troca_numero); only those still open when p_somente_abertos. Returns
-- the keys stamped, in key order.
CREATE FUNCTION quila_pcp.bloqueio_carimba_documentos(
    p_documentos bigint[], p_id_setor_industria bigint, p_id_motivo_bloqueio bigint, p_numero_documento text,
    p_troca_numero boolean, p_parecer text, p_agora timestamp(0) without time zone, p_somente_abertos boolean)
    RETURNS bigint[]
    LANGUAGE sql VOLATILE
    AS $$
    WITH carimbados AS (
        UPDATE quila_pcp.bloqueio_lote_entrada
           SET id_setor_industria = p_id_setor_industria,
               id_motivo_bloqueio = p_id_motivo_bloqueio,
               numero_documento = CASE WHEN p_troca_numero THEN nullif(p_numero_documento, '')
                                       ELSE numero_documento END,
               parecer_desbloqueio = nullif(p_parecer, ''),
               usuario_desbloqueio = quila.usuario(),
               data_desbloqueio = p_agora
         WHERE id_bloqueio_lote_entrada = ANY (p_documentos)
           AND (NOT p_somente_abertos OR data_desbloqueio IS NULL)
        RETURNING id_bloqueio_lote_entrada)
    SELECT coalesce(array_agg(id_bloqueio_lote_entrada ORDER BY id_bloqueio_lote_entrada), '{}') FROM carimbados
$$;

-- Frees the labels still held by one of the documents (optionally only those of p_lotes), writing
-- an unlock entry for each, in label order, with the document's key and its own number
-- (p_numero_proprio) or p_numero_documento. The documents and the labels must already be locked by
-- the caller. Returns how many were freed.
CREATE FUNCTION quila_pcp.bloqueio_libera_etiquetas_documentos(
    p_documentos bigint[], p_lotes bigint[], p_id_setor_industria bigint, p_id_motivo_bloqueio bigint,
    p_numero_documento text, p_parecer text, p_numero_proprio boolean,
    p_agora timestamp(0) without time zone)
    RETURNS integer
    LANGUAGE sql VOLATILE
    AS $$
    SELECT quila_pcp.bloqueio_grava_historico(
               CAST(0 AS smallint),
               array_agg(r.id_lote_entrada ORDER BY r.id_lote_entrada),
               array_agg(r.id_bloqueio_lote_entrada ORDER BY r.id_lote_entrada),
               array_agg(CASE WHEN p_numero_proprio THEN r.numero_documento ELSE p_numero_documento END
                         ORDER BY r.id_lote_entrada),
               p_id_setor_industria, p_id_motivo_bloqueio, p_parecer, p_agora)
      FROM quila_pcp.bloqueio_etiquetas_retidas(p_documentos, p_lotes) r
$$;

-- The lock dialog's operation:
--   lock (p_tipo_operacao 'B' or empty): every label of key 1 must still be unlocked; a new lock
--     document and, for every label, a lock entry under it;
--   label unlock (any other operation, p_tipo_operacao_documento 0 or empty): every label of key 1
--     must still be under the lock entry the screen showed (its current entry is listed in key 11,
--     a lock entry without a document number); an unlock entry without a document for each; a
--     production document left holding no label is stamped as unlocked with this unlock's data;
--   document unlock (p_tipo_operacao_documento 1): every still open document of key 9 is stamped
--     with the unlocking sector, reason, report, user and time, and each label it still holds gets
--     an unlock entry carrying the document's key and number. A production document that the
--     screen listed as open and another session unlocked meanwhile changed its labels: refused. A
--     return lock already analysed keeps its stamp, and the labels a partial release left in it are
--     freed.
-- A lock without any label is refused, since it would leave an open document that holds nothing;
-- so is an unlock without any label or document: the screen writes its keys before the call, so an
-- empty list means they were lost (a connection mended in between is a new session), and answering
-- success would tell the user that labels still held were freed.
CREATE FUNCTION quila_pcp.bloqueio_executa_bloqueio_desbloqueio(
    p_tipo_operacao text, p_id_setor_industria bigint, p_id_motivo_bloqueio bigint, p_numero_documento text,
    p_observacao_parecer text, p_codigo_empresa numeric, p_tipo_operacao_documento bigint)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_lotes bigint[];
    v_documentos bigint[];
    v_alteradas bigint;
    v_documento bigint;
    v_agora timestamp(0) without time zone;
BEGIN
    IF coalesce(nullif(p_tipo_operacao, ''), 'B') = 'B' THEN
        v_lotes := quila_pcp.bloqueio_trava_etiquetas_lista(1);
        IF cardinality(v_lotes) = 0 THEN
            RAISE EXCEPTION 'Nenhuma etiqueta informada para o bloqueio.';
        END IF;
        SELECT count(*) INTO v_alteradas
          FROM quila_pcp.lote_entrada le
         WHERE le.id_lote_entrada = ANY (v_lotes)
           AND coalesce(le.bloqueado, 0) <> 0;
        PERFORM quila_pcp.bloqueio_recusa_alteradas(v_alteradas);
        v_agora := quila_pcp.bloqueio_hora_operacao();

        INSERT INTO quila_pcp.bloqueio_lote_entrada (
            id_bloqueio_lote_entrada, codigo_empresa, id_setor_industria, id_motivo_bloqueio, numero_documento,
            observacao, usuario_bloqueio, data_bloqueio)
        VALUES (nextval('quila_pcp.sq_bloqueio_lote_entrada'), p_codigo_empresa, p_id_setor_industria,
                p_id_motivo_bloqueio, nullif(p_numero_documento, ''), nullif(p_observacao_parecer, ''),
                quila.usuario(), v_agora)
        RETURNING id_bloqueio_lote_entrada INTO v_documento;

        PERFORM quila_pcp.bloqueio_grava_historico(
            CAST(1 AS smallint), v_lotes, array_fill(v_documento, ARRAY[cardinality(v_lotes)]),
            array_fill(p_numero_documento, ARRAY[cardinality(v_lotes)]), p_id_setor_industria,
            p_id_motivo_bloqueio, p_observacao_parecer, v_agora);

    ELSIF coalesce(p_tipo_operacao_documento, 0) = 0 THEN
        -- The documents of the lock entries the screen showed, locked before the labels as every
        -- operation does: the last label freed closes its document below.
        v_documentos := quila_pcp.bloqueio_trava_documentos(
            ARRAY(SELECT h.id_bloqueio_lote_entrada::numeric
                    FROM quila_pcp.hist_bloqueio_lote_entrada h
                   WHERE h.id_hist_bloqueio_lote_entrada IN (SELECT k.id FROM quila_pcp.bloqueio_chaves_lista(11) k(id))
                     AND h.id_bloqueio_lote_entrada IS NOT NULL));
        v_lotes := quila_pcp.bloqueio_trava_etiquetas_lista(1);
        IF cardinality(v_lotes) = 0 THEN
            RAISE EXCEPTION 'Nenhuma etiqueta informada para o desbloqueio. Nada foi gravado: pesquise novamente e refaça a seleção.';
        END IF;
        SELECT count(*) INTO v_alteradas
          FROM quila_pcp.lote_entrada le
          LEFT JOIN quila_pcp.hist_bloqueio_lote_entrada h
            ON h.id_hist_bloqueio_lote_entrada = le.id_hist_bloqueio_atual
         WHERE le.id_lote_entrada = ANY (v_lotes)
           AND NOT coalesce(le.bloqueado = 1 AND h.bloqueado = 1 AND coalesce(h.numero_documento, '') = ''
                            AND EXISTS (SELECT 1 FROM quila.clausula_in c
                                         WHERE c.chave = 11
                                           AND c.numero = h.id_hist_bloqueio_lote_entrada::numeric),
                            false);
        PERFORM quila_pcp.bloqueio_recusa_alteradas(v_alteradas);
        v_agora := quila_pcp.bloqueio_hora_operacao();

        PERFORM quila_pcp.bloqueio_grava_historico(
            CAST(0 AS smallint), v_lotes, '{}', array_fill(p_numero_documento, ARRAY[cardinality(v_lotes)]),
            p_id_setor_industria, p_id_motivo_bloqueio, p_observacao_parecer, v_agora);
        -- A production document whose last label this freed holds nothing: it is closed with this
        -- unlock's data instead of staying open on the documents tab.
        PERFORM quila_pcp.bloqueio_carimba_documentos(
            ARRAY(SELECT b.id_bloqueio_lote_entrada
                    FROM quila_pcp.bloqueio_lote_entrada b
                   WHERE b.id_bloqueio_lote_entrada = ANY (v_documentos)
                     AND b.id_boletim_ocorrencia_dev IS NULL
                     AND NOT EXISTS (SELECT 1 FROM quila_pcp.bloqueio_etiquetas_retidas(
                                                       ARRAY[b.id_bloqueio_lote_entrada], NULL))),
            p_id_setor_industria, p_id_motivo_bloqueio, NULL, false, p_observacao_parecer, v_agora, true);

    ELSIF p_tipo_operacao_documento = 1 THEN
        v_documentos := quila_pcp.bloqueio_trava_documentos(
            ARRAY(SELECT c.numero FROM quila.clausula_in c WHERE c.chave = 9));
        IF cardinality(v_documentos) = 0 THEN
            RAISE EXCEPTION 'Nenhum documento informado para o desbloqueio. Nada foi gravado: pesquise novamente e refaça a seleção.';
        END IF;
        -- The labels that another session's unlock of a listed production document freed.
        SELECT count(DISTINCT h.id_lote_entrada) INTO v_alteradas
          FROM quila_pcp.bloqueio_lote_entrada b
          JOIN quila_pcp.hist_bloqueio_lote_entrada h ON h.id_bloqueio_lote_entrada = b.id_bloqueio_lote_entrada
         WHERE b.id_bloqueio_lote_entrada = ANY (v_documentos)
           AND b.data_desbloqueio IS NOT NULL
           AND b.id_boletim_ocorrencia_dev IS NULL
           AND h.bloqueado = 0;
        PERFORM quila_pcp.bloqueio_recusa_alteradas(v_alteradas);

        -- Open documents, and return locks already analysed that still hold labels of a partial
        -- release: those labels go too, without a second stamp.
        SELECT coalesce(array_agg(b.id_bloqueio_lote_entrada ORDER BY b.id_bloqueio_lote_entrada), '{}')
          INTO v_documentos
          FROM quila_pcp.bloqueio_lote_entrada b
         WHERE b.id_bloqueio_lote_entrada = ANY (v_documentos)
           AND (b.data_desbloqueio IS NULL OR b.id_boletim_ocorrencia_dev IS NOT NULL);
        PERFORM quila_pcp.bloqueio_trava_etiquetas_documentos(v_documentos, NULL);
        v_agora := quila_pcp.bloqueio_hora_operacao();

        PERFORM quila_pcp.bloqueio_carimba_documentos(
            v_documentos, p_id_setor_industria, p_id_motivo_bloqueio, NULL, false, p_observacao_parecer, v_agora,
            true);
        PERFORM quila_pcp.bloqueio_libera_etiquetas_documentos(
            v_documentos, NULL, p_id_setor_industria, p_id_motivo_bloqueio, NULL, p_observacao_parecer, true, v_agora);

    ELSE
        RAISE EXCEPTION 'Tipo de operação de documento % inválido.', p_tipo_operacao_documento;
    END IF;
END
$$;

-- Common start of the two unlocks of one document (document details, return details): refuses any
-- operation but unlock and locks the document, then the labels of its lock entries (only those of
-- p_lotes, when given); returns the document's key, null when there is none.
CREATE FUNCTION quila_pcp.bloqueio_trava_documento(
    p_tipo_operacao text, p_id_bloqueio_lote_entrada numeric, p_lotes bigint[])
    RETURNS bigint
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_documentos bigint[];
BEGIN
    IF coalesce(nullif(p_tipo_operacao, ''), 'B') <> 'D' THEN
        RAISE EXCEPTION 'Operação % não permitida: somente o desbloqueio (D) é aceito.',
            coalesce(nullif(p_tipo_operacao, ''), 'B');
    END IF;
    v_documentos := quila_pcp.bloqueio_trava_documentos(ARRAY[p_id_bloqueio_lote_entrada]);
    IF cardinality(v_documentos) = 0 THEN
        RETURN NULL;
    END IF;
    PERFORM quila_pcp.bloqueio_trava_etiquetas_documentos(v_documentos, p_lotes);
    RETURN v_documentos[1];
END
$$;

-- The document details' unlock: when the document is still open, stamps it with the unlocking
-- sector, reason, number, report, user and time, and frees each label it still holds, with an
-- unlock entry carrying the bound number. A document already unlocked (by anyone, also while this
-- call waited for it) is left as it is, and so are its labels: the dialog shows such a document
-- empty. p_observacao is accepted for the dialog's binding and not stored.
CREATE FUNCTION quila_pcp.bloqueio_executa_desbloqueio_documento(
    p_tipo_operacao text, p_id_setor_industria bigint, p_id_motivo_bloqueio bigint, p_numero_documento text,
    p_parecer_desbloqueio text, p_observacao text, p_id_bloqueio_lote_entrada numeric)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_documentos bigint[];
    v_agora timestamp(0) without time zone;
BEGIN
    v_documentos := ARRAY[quila_pcp.bloqueio_trava_documento(p_tipo_operacao, p_id_bloqueio_lote_entrada, NULL)];
    IF v_documentos[1] IS NULL THEN
        RETURN;
    END IF;
    v_agora := quila_pcp.bloqueio_hora_operacao();
    v_documentos := quila_pcp.bloqueio_carimba_documentos(
        v_documentos, p_id_setor_industria, p_id_motivo_bloqueio, p_numero_documento, true, p_parecer_desbloqueio,
        v_agora, true);
    PERFORM quila_pcp.bloqueio_libera_etiquetas_documentos(
        v_documentos, NULL, p_id_setor_industria, p_id_motivo_bloqueio, p_numero_documento,
        p_parecer_desbloqueio, false, v_agora);
END
$$;

-- One release pass of a return lock: stamps the document on every pass (sector, reason, number,
-- report, user, time), open or already analysed, and frees the labels of key 10 that it still
-- holds, each with an unlock entry carrying the bound number; a document that is no return lock is
-- refused. Listed labels freed meanwhile, or locked since under another document, are skipped.
-- p_observacao is accepted for the dialog's binding and not stored.
CREATE FUNCTION quila_pcp.bloqueio_executa_liberacao_devolucao(
    p_tipo_operacao text, p_id_setor_industria bigint, p_id_motivo_bloqueio bigint, p_numero_documento text,
    p_parecer_desbloqueio text, p_observacao text, p_id_bloqueio_lote_entrada numeric)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    -- Key list 10, read once: the session's own rows, which no other session changes. Only keys
    -- of the document's lock entries count, so the labels need not be looked up here.
    v_lotes bigint[] := ARRAY(SELECT k.id FROM quila_pcp.bloqueio_chaves_lista(10) k(id));
    v_documentos bigint[];
    v_agora timestamp(0) without time zone;
BEGIN
    v_documentos := ARRAY[quila_pcp.bloqueio_trava_documento(p_tipo_operacao, p_id_bloqueio_lote_entrada, v_lotes)];
    IF v_documentos[1] IS NULL THEN
        RETURN;
    END IF;
    -- Stamped by a pass, a production document would close while holding the labels not listed,
    -- where no unlock reaches them, or have its unlock data rewritten once closed.
    IF NOT EXISTS (SELECT 1 FROM quila_pcp.bloqueio_lote_entrada b
                    WHERE b.id_bloqueio_lote_entrada = v_documentos[1]
                      AND b.id_boletim_ocorrencia_dev IS NOT NULL) THEN
        RAISE EXCEPTION 'O documento % não é um bloqueio de devolução.', v_documentos[1];
    END IF;
    v_agora := quila_pcp.bloqueio_hora_operacao();
    PERFORM quila_pcp.bloqueio_carimba_documentos(
        v_documentos, p_id_setor_industria, p_id_motivo_bloqueio, p_numero_documento, true, p_parecer_desbloqueio,
        v_agora, false);
    PERFORM quila_pcp.bloqueio_libera_etiquetas_documentos(
        v_documentos,
        v_lotes,
        p_id_setor_industria, p_id_motivo_bloqueio, p_numero_documento, p_parecer_desbloqueio, false, v_agora);
END
$$;
