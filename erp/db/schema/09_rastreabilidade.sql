-- Traceability of boxes, stated once: the label inquiry's origin details and the recall pack both read
-- the origins of a box through quila_pcp.rastreio_origem, and the pack finds the boxes of the same
-- origins with the same rules.

-- The slaughter day of a box, by which a boneless box without a chain of its own is traced to the
-- boxes printed that day (and the recall pack finds such boxes for the days it reaches).
CREATE INDEX ix_lote_entrada_dia_abate ON quila_pcp.lote_entrada ((DATE_TRUNC('day', COALESCE(data_abate, data_producao))));

-- Reversed labels (moved to lote_entrada_estorno) follow the traceability rules as live ones do, so
-- that a recall lists the reversed boxes of its origins too. Each statement reads the two tables in
-- branches of their own, each joined where it is: the planner has no figures for a union of the two
-- and misjudges what a join over it yields. These indexes find the reversed labels of a program, a
-- reception and a slaughter day as the live ones are found.
CREATE INDEX ix_lote_entrada_estorno_tabela_pcp ON quila_pcp.lote_entrada_estorno (id_tabela_pcp);
CREATE INDEX ix_lote_entrada_estorno_item_recepcao ON quila_pcp.lote_entrada_estorno (id_item_recepcao_produto)
    WHERE id_item_recepcao_produto IS NOT NULL;
CREATE INDEX ix_lote_entrada_estorno_recepcao ON quila_pcp.lote_entrada_estorno (id_recepcao_produto)
    WHERE id_recepcao_produto IS NOT NULL;
CREATE INDEX ix_lote_entrada_estorno_dia_abate
    ON quila_pcp.lote_entrada_estorno ((DATE_TRUNC('day', COALESCE(data_abate, data_producao))));

-- A lock document as users know it on "Documentos Bloqueados": its number; one saved without a
-- number by the time it was locked, never by its key.
CREATE FUNCTION quila_pcp.recall_nome_documento(p_numero_documento text,
                                                p_data_bloqueio timestamp(0) without time zone)
    RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    SELECT CASE WHEN TRIM(p_numero_documento) <> '' THEN p_numero_documento
                ELSE CONCAT('Sem número (bloqueio de ', TO_CHAR(p_data_bloqueio, 'DD/MM/YYYY HH24:MI'), ')') END
$$;

-- Of the given production programs, those whose orders weighed quarters: what gives a box made in
-- them a chain of its own.
CREATE FUNCTION quila_pcp.rastreio_programas_com_quartos(p_programas bigint[])
    RETURNS TABLE (id_tabela_pcp bigint)
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    SELECT t.id
      FROM (SELECT DISTINCT unnest(p_programas) AS id) t
     WHERE EXISTS (SELECT 1
                     FROM quila_pcp.ordem_producao o
                     JOIN quila_pec.pesagem_desossa pd ON pd.id_ordem_producao = o.id_ordem_producao
                     JOIN quila_pcp.quarteio q ON q.id_lote_entrada = pd.id_lote_entrada
                    WHERE o.id_tabela_pcp = t.id)
$$;

-- One row per piece of meat that went into a box: a received quarter (id_recepcao_produto, with the
-- traced item that carries its SIF) or a quarter of the plant's own slaughter (id_lote_abate), with
-- its kilos and its slaughter date (the quarter label's for receptions, the lot's for slaughter), and
-- the piece's own label (for offal, the box itself): the pieces a production order weighed go into
-- each of its boxes, so kilos summed over many boxes count each piece once by it.
-- Without p_por_peca, one row per origin of each box instead (no item, date or kilos): what a search
-- over many boxes needs, found per production program rather than per box.
-- A box may be a reversed label: its recorded order, product and dates lead to its origins alike.
-- Rules:
--  - received quarters weighed into the box's own production order;
--  - bone-in ('CCO'): the box's own quarters, weighed at deboning when they were;
--  - boneless ('CSO'): the quarters weighed into the box's production order or, when the box has no
--    such chain, into the orders of every boneless box printed on its slaughter date;
--  - offal ('MIU'): the lots slaughtered for the order's company on the order's programmed day, each
--    with the box's kilos.
CREATE FUNCTION quila_pcp.rastreio_origem(p_caixas bigint[], p_por_peca boolean DEFAULT true)
    RETURNS TABLE (id_lote_entrada bigint, id_recepcao_produto bigint, id_recepcao_item_rastreado bigint,
                   id_lote_abate bigint, data_abate timestamp(0) without time zone, peso numeric,
                   id_peca bigint)
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    WITH dado AS (
        SELECT l.id_lote_entrada, l.id_tabela_pcp, l.peso, p.tipo_classificacao,
               DATE_TRUNC('day', COALESCE(l.data_abate, l.data_producao)) AS dia_abate,
               EXISTS (SELECT 1 FROM quila_pcp.quarteio q3 WHERE q3.id_lote_entrada = l.id_lote_entrada) AS quarto
          FROM quila_pcp.lote_entrada l
          JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
         WHERE l.id_lote_entrada = ANY (p_caixas)
        UNION ALL
        -- A reversed quarter is no quarter any more: its quartering went with its label.
        SELECT e.id_lote_entrada, e.id_tabela_pcp, e.peso, p.tipo_classificacao,
               DATE_TRUNC('day', COALESCE(e.data_abate, e.data_producao)), false
          FROM quila_pcp.lote_entrada_estorno e
          JOIN quila_ven.produto p ON p.sequencial_produto = e.sequencial_produto
         WHERE e.id_lote_entrada = ANY (p_caixas)
    ),
    programa_com_quartos AS (
        SELECT * FROM quila_pcp.rastreio_programas_com_quartos(ARRAY(SELECT DISTINCT id_tabela_pcp FROM dado))
    ),
    caixa AS (
        -- Its own chain: its order weighed quarters and the box is not a quarter itself (a box of no
        -- order has none).
        SELECT d.id_lote_entrada, d.id_tabela_pcp, d.peso, d.tipo_classificacao, d.dia_abate, d.quarto,
               NOT d.quarto AND COALESCE(d.id_tabela_pcp IN (SELECT id_tabela_pcp FROM programa_com_quartos), false)
                   AS cadeia_propria
          FROM dado d
    ),
    -- A boneless box and the boxes whose orders' quarters it came from, those that are no quarters:
    -- itself or, without a chain of its own, every boneless box printed on its slaughter date.
    fonte AS (
        SELECT c.id_lote_entrada, c.id_tabela_pcp
          FROM caixa c
         WHERE c.tipo_classificacao = 'CSO' AND NOT c.quarto
        UNION ALL
        SELECT c.id_lote_entrada, l.id_tabela_pcp
          FROM caixa c
          JOIN quila_pcp.lote_entrada l ON l.data_impressa = c.dia_abate AND l.id_lote_entrada <> c.id_lote_entrada
          JOIN quila_ven.produto pl ON pl.sequencial_produto = l.sequencial_produto AND pl.tipo_classificacao = 'CSO'
         WHERE c.tipo_classificacao = 'CSO' AND NOT c.cadeia_propria
           AND NOT EXISTS (SELECT 1 FROM quila_pcp.quarteio qp WHERE qp.id_lote_entrada = l.id_lote_entrada)
    ),
    -- The programs a boneless box traces through, once each however many source boxes lead to it:
    -- a program's pieces weigh what they weigh, not that times the boxes printed from it that day.
    fonte_programa AS (
        SELECT DISTINCT f.id_lote_entrada, f.id_tabela_pcp
          FROM fonte f
    ),
    programa AS (
        SELECT c.id_tabela_pcp FROM caixa c
        UNION
        SELECT f.id_tabela_pcp FROM fonte_programa f
    ),
    -- The pieces weighed into each program's deboning orders, found once per program (the programs
    -- as a value, so that the planner sees how few they are).
    peca AS (
        SELECT o.id_tabela_pcp, r.id_recepcao_produto, ir.id_recepcao_item_rastreado, NULL::bigint AS id_lote_abate,
               lq.data_abate, pd.peso, lq.id_lote_entrada AS id_peca
          FROM quila_pcp.ordem_producao o
          JOIN quila_pec.pesagem_desossa pd ON pd.id_ordem_producao = o.id_ordem_producao
          JOIN quila_pcp.lote_entrada lq ON lq.id_lote_entrada = pd.id_lote_entrada
          JOIN quila_ven.item_recepcao_produto ir ON ir.id_item_recepcao_produto = lq.id_item_recepcao_produto
          JOIN quila_ven.recepcao_produto r ON r.id_recepcao_produto = ir.id_recepcao_produto
         WHERE o.id_tabela_pcp = ANY (ARRAY(SELECT id_tabela_pcp FROM programa))
        UNION ALL
        SELECT o.id_tabela_pcp, NULL, NULL, r.id_lote_abate, la.data, COALESCE(pd.peso, q.peso), q.id_lote_entrada
          FROM quila_pcp.ordem_producao o
          JOIN quila_pec.pesagem_desossa pd ON pd.id_ordem_producao = o.id_ordem_producao
          JOIN quila_pcp.quarteio q ON q.id_lote_entrada = pd.id_lote_entrada
          JOIN quila_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate
          JOIN quila_pec.lote_abate la ON la.id_lote_abate = r.id_lote_abate
         WHERE o.id_tabela_pcp = ANY (ARRAY(SELECT id_tabela_pcp FROM programa))
    ),
    peca_programa AS (
        SELECT * FROM peca WHERE p_por_peca
        UNION ALL
        SELECT DISTINCT p.id_tabela_pcp, p.id_recepcao_produto, NULL::bigint, p.id_lote_abate, NULL::timestamp,
               NULL::numeric, NULL::bigint
          FROM peca p
         WHERE NOT p_por_peca
    ),
    origem AS (
        SELECT c.id_lote_entrada, p.id_recepcao_produto, p.id_recepcao_item_rastreado, NULL::bigint AS id_lote_abate,
               p.data_abate, p.peso, p.id_peca
          FROM caixa c
          JOIN peca_programa p ON p.id_tabela_pcp = c.id_tabela_pcp AND p.id_recepcao_produto IS NOT NULL
        UNION ALL
        SELECT c.id_lote_entrada, NULL, NULL, r.id_lote_abate, la.data, COALESCE(pd.peso, q.peso), c.id_lote_entrada
          FROM caixa c
          JOIN quila_pcp.quarteio q ON q.id_tabela_pcp = c.id_tabela_pcp AND q.id_lote_entrada = c.id_lote_entrada
          LEFT JOIN quila_pec.pesagem_desossa pd ON pd.id_lote_entrada = c.id_lote_entrada
          JOIN quila_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate
          JOIN quila_pec.lote_abate la ON la.id_lote_abate = r.id_lote_abate
         WHERE c.tipo_classificacao = 'CCO'
        UNION ALL
        SELECT f.id_lote_entrada, NULL, NULL, p.id_lote_abate, p.data_abate, p.peso, p.id_peca
          FROM fonte_programa f
          JOIN peca_programa p ON p.id_tabela_pcp = f.id_tabela_pcp AND p.id_lote_abate IS NOT NULL
        UNION ALL
        SELECT DISTINCT c.id_lote_entrada, NULL::bigint, NULL::bigint, la.id_lote_abate, la.data, c.peso, c.id_lote_entrada
          FROM caixa c
          JOIN quila_pcp.tabela_pcp t ON t.id_tabela_pcp = c.id_tabela_pcp
          JOIN quila_pec.lote_abate la ON la.data = t.data_programacao
          JOIN quila_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado
                                             AND oc.codigo_empresa = t.codigo_empresa
         WHERE c.tipo_classificacao = 'MIU'
           AND EXISTS (SELECT 1 FROM quila_pec.carcaca_pesagem cp WHERE cp.id_lote_abate = la.id_lote_abate)
    )
    SELECT * FROM origem WHERE p_por_peca
    UNION ALL
    SELECT DISTINCT o.id_lote_entrada, o.id_recepcao_produto, NULL::bigint, o.id_lote_abate, NULL::timestamp, NULL::numeric,
           NULL::bigint
      FROM origem o
     WHERE NOT p_por_peca
$$;


-- The boxes made directly from the given origins: the quarters cut from a lot's carcasses and the
-- boxes received in a reception, live or reversed (what the mass balance weighs against the kilos
-- that came in). A reversed quarter keeps no link to its carcass; a box deleted with its reception
-- may keep only the reception.
CREATE FUNCTION quila_pcp.recall_primeira_geracao(p_lotes_abate bigint[], p_recepcoes bigint[])
    RETURNS TABLE (id_lote_entrada bigint, id_lote_abate bigint, id_recepcao_produto bigint)
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    SELECT DISTINCT q.id_lote_entrada, r.id_lote_abate, NULL::bigint
      FROM quila_pec.registro_abate r
      JOIN quila_pcp.quarteio q ON q.id_registro_abate = r.id_registro_abate
     WHERE r.id_lote_abate = ANY (p_lotes_abate)
    UNION ALL
    SELECT l.id_lote_entrada, NULL, ir.id_recepcao_produto
      FROM quila_ven.item_recepcao_produto ir
      JOIN quila_pcp.lote_entrada l ON l.id_item_recepcao_produto = ir.id_item_recepcao_produto
     WHERE ir.id_recepcao_produto = ANY (p_recepcoes)
    UNION ALL
    SELECT e.id_lote_entrada, NULL, ir.id_recepcao_produto
      FROM quila_ven.item_recepcao_produto ir
      JOIN quila_pcp.lote_entrada_estorno e ON e.id_item_recepcao_produto = ir.id_item_recepcao_produto
     WHERE ir.id_recepcao_produto = ANY (p_recepcoes)
    UNION ALL
    SELECT e.id_lote_entrada, NULL, e.id_recepcao_produto
      FROM quila_pcp.lote_entrada_estorno e
     WHERE e.id_recepcao_produto = ANY (p_recepcoes)
       AND NOT EXISTS (SELECT 1
                         FROM quila_ven.item_recepcao_produto ir
                        WHERE ir.id_item_recepcao_produto = e.id_item_recepcao_produto
                          AND ir.id_recepcao_produto = e.id_recepcao_produto)
$$;


-- Each box's status after the latest operation of its history (a lock, an unlock, shipping,
-- consumption, requisition, inventory cancellation, reclassification; production or reception before
-- any), with the box's own figures: number, product, kilos, where it is, its order and shipment. A
-- cancelled label that its history leaves in stock or held is neither: it is "Cancelada". A reversed
-- label is "Estornada" on its reversal, with the user and the reason (a production reversal's reason,
-- else the return bulletin or the reception it was deleted with).
CREATE FUNCTION quila_pcp.recall_situacao(p_caixas bigint[])
    RETURNS TABLE (id_lote_entrada bigint, situacao text, data_situacao timestamp(0) without time zone,
                   id_bloqueio_lote_entrada bigint, id_tabela_pcp_consumo bigint, numero_caixa varchar(30),
                   sequencial_produto bigint, peso numeric(12, 3), codigo_almoxarifado bigint, id_camara bigint,
                   id_endereco_almoxarifado bigint, id_tabela_pcp bigint, id_item_pedido_lote bigint,
                   usuario_estorno text, motivo_estorno text)
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    WITH l AS (SELECT l.id_lote_entrada, l.data_etiqueta, l.data_producao, l.cancelado, l.data_cancelamento,
                      l.id_hist_bloqueio_atual,
                      l.id_item_pedido_lote, l.id_requisicao_produto_item, l.numero_caixa, l.sequencial_produto,
                      l.peso, l.codigo_almoxarifado, l.id_camara, l.id_endereco_almoxarifado, l.id_tabela_pcp
                 FROM quila_pcp.lote_entrada l
                WHERE l.id_lote_entrada = ANY (p_caixas)),
    -- The current lock operations and the shipments of those boxes, looked up by key as a value (a
    -- hash of the whole history or of every shipment costs more than the lookups).
    hist AS (
        SELECT h.id_hist_bloqueio_lote_entrada, h.bloqueado, h.data_operacao, h.id_bloqueio_lote_entrada
          FROM quila_pcp.hist_bloqueio_lote_entrada h
         WHERE h.id_hist_bloqueio_lote_entrada = ANY (ARRAY(SELECT id_hist_bloqueio_atual FROM l
                                                            WHERE id_hist_bloqueio_atual IS NOT NULL))),
    expedicao AS (
        SELECT itl.id_item_pedido_lote, itl.data_movimentacao
          FROM quila_ven.item_pedido_lote itl
         WHERE itl.id_item_pedido_lote = ANY (ARRAY(SELECT id_item_pedido_lote FROM l
                                                    WHERE id_item_pedido_lote IS NOT NULL))),
    evento AS (
        SELECT l.id_lote_entrada, 'Em estoque' AS situacao, COALESCE(l.data_etiqueta, l.data_producao) AS data,
               0 AS prioridade, NULL::bigint AS documento, NULL::bigint AS op
          FROM l
        UNION ALL
        SELECT l.id_lote_entrada, CASE WHEN h.bloqueado = 1 THEN 'Bloqueada' ELSE 'Em estoque' END,
               h.data_operacao, 1, CASE WHEN h.bloqueado = 1 THEN h.id_bloqueio_lote_entrada END, NULL
          FROM l
          JOIN hist h ON h.id_hist_bloqueio_lote_entrada = l.id_hist_bloqueio_atual
        UNION ALL
        SELECT l.id_lote_entrada, 'Expedida', itl.data_movimentacao, 2, NULL, NULL
          FROM l
          JOIN expedicao itl ON itl.id_item_pedido_lote = l.id_item_pedido_lote
        UNION ALL
        SELECT l.id_lote_entrada, 'Consumida', pd.data_movimento, 2, NULL, o.id_tabela_pcp
          FROM l
          JOIN quila_pec.pesagem_desossa pd ON pd.id_lote_entrada = l.id_lote_entrada
          LEFT JOIN quila_pcp.ordem_producao o ON o.id_ordem_producao = pd.id_ordem_producao
        UNION ALL
        SELECT l.id_lote_entrada, 'Requisitada', rp.data_movimento, 2, NULL, NULL
          FROM l
          JOIN quila_ven.requisicao_produto_item rpi ON rpi.id_requisicao_produto_item = l.id_requisicao_produto_item
          JOIN quila_ven.requisicao_produto rp ON rp.id_requisicao_produto = rpi.id_requisicao_produto
        UNION ALL
        SELECT l.id_lote_entrada, 'Cancelada em inventário', i.data_fim_contagem, 2, NULL, NULL
          FROM l
          JOIN quila_pcp.inventario_canceladas ic ON ic.id_lote_entrada = l.id_lote_entrada
          JOIN quila_pcp.inventario_produto ip ON ip.id_inventario_produto = ic.id_inventario_produto
          JOIN quila_pcp.inventario i ON i.id_inventario = ip.id_inventario
        UNION ALL
        SELECT l.id_lote_entrada, 'Reclassificada', COALESCE(tp.data_fechamento, tp.data), 2, NULL, NULL
          FROM l
          JOIN quila_pcp.transformacao_produto_item tpi ON tpi.id_lote_entrada = l.id_lote_entrada
          JOIN quila_pcp.transformacao_produto tp ON tp.id_transformacao_produto = tpi.id_transformacao_produto
    )
    SELECT s.id_lote_entrada, CASE WHEN c.cancelada THEN 'Cancelada' ELSE s.situacao END,
           CASE WHEN c.cancelada THEN COALESCE(l.data_cancelamento, s.data) ELSE s.data END,
           CASE WHEN NOT c.cancelada THEN s.documento END, s.op, l.numero_caixa, l.sequencial_produto, l.peso,
           l.codigo_almoxarifado, l.id_camara, l.id_endereco_almoxarifado, l.id_tabela_pcp, l.id_item_pedido_lote,
           NULL, NULL
      FROM (SELECT DISTINCT ON (e.id_lote_entrada) e.id_lote_entrada, e.situacao, e.data, e.documento, e.op
              FROM evento e
             -- An operation without a date still happened after the box was made: an exit recorded
             -- undated must not leave the box in stock, where a recall would not look for it.
             ORDER BY e.id_lote_entrada, (e.data IS NULL AND e.prioridade > 0) DESC, e.data DESC NULLS LAST,
                      e.prioridade DESC) s
      JOIN l ON l.id_lote_entrada = s.id_lote_entrada
     CROSS JOIN LATERAL (SELECT l.cancelado = 1 AND s.situacao IN ('Em estoque', 'Bloqueada') AS cancelada) c
    UNION ALL
    SELECT e.id_lote_entrada, 'Estornada', e.data_estorno, NULL, NULL, e.numero_caixa, e.sequencial_produto, e.peso,
           e.codigo_almoxarifado, e.id_camara, e.id_endereco_almoxarifado, e.id_tabela_pcp, NULL,
           e.usuario_estorno::text,
           CASE WHEN e.id_motivo_estorno IS NOT NULL THEN CONCAT(e.id_motivo_estorno, ' - ', me.descricao)
                WHEN e.id_boletim_ocorrencia_dev IS NOT NULL
                THEN CONCAT('Devolução física - B.O. ', e.id_boletim_ocorrencia_dev)
                WHEN e.id_recepcao_produto IS NOT NULL THEN CONCAT('Exclusão da recepção ', e.id_recepcao_produto)
           END
      FROM quila_pcp.lote_entrada_estorno e
      LEFT JOIN quila_pcp.motivo_estorno_producao me ON me.id_motivo_estorno = e.id_motivo_estorno
     WHERE e.id_lote_entrada = ANY (p_caixas)
$$;


-- The recall pack of the given boxes, built once per call in one pass of set-based statements into
-- tables private to the session, which every part of the pack then reads:
--  recall_origem: the origins of the given boxes, one row per slaughter lot or supplier reception,
--    named the same way in every part, with the kilos of its pieces that went into the given boxes (each
--    piece once, however many of the boxes it went into);
--  recall_caixa: the given boxes (nivel 0) and every box of their origins: the first generation
--    (nivel 1), the boxes of the production orders that consumed it (nivel 2) and the offal of the
--    lots' days (nivel 1), kept when the traceability rules above lead them back to one of those
--    origins (the first generation always); reversed boxes among them as well as live ones;
--  recall_detalhe: those boxes with product, status, place, the number of the document holding them,
--    the reversal of a reversed one and, once shipped, customer, order, invoice;
--  recall_balanco: per origin, the kilos that came in (carcass weighings of a lot, items of a
--    reception), the kilos of the boxes made directly from it by their status, and the difference
--    nothing explains; reversed boxes apart, explaining none of it (their meat, if any, went into
--    another label).
CREATE FUNCTION quila_pcp.recall_montar(p_caixas bigint[])
    RETURNS void
    LANGUAGE plpgsql VOLATILE
    SET client_min_messages = warning
    AS $$
DECLARE
    -- Values, not subqueries, so that the planner sees the boxes when it plans the functions over them.
    v_programas bigint[];
    v_dias timestamp(0) without time zone[];
    v_candidatas bigint[];
    v_caixas bigint[];
BEGIN
    DROP TABLE IF EXISTS pg_temp.recall_propria, pg_temp.recall_origem, pg_temp.recall_primeira,
                         pg_temp.recall_candidata, pg_temp.recall_caixa, pg_temp.recall_estado, pg_temp.recall_detalhe,
                         pg_temp.recall_balanco;

    CREATE TEMP TABLE recall_propria AS SELECT * FROM quila_pcp.rastreio_origem(p_caixas);
    ANALYZE pg_temp.recall_propria;

    CREATE TEMP TABLE recall_origem AS
    SELECT 'Abate'::text AS tipo, la.id_lote_abate, NULL::bigint AS id_recepcao_produto,
           CONCAT('Abate ', TO_CHAR(la.data, 'DD/MM/YYYY'), ' - Lote ', la.sequencia) AS origem,
           CAST(la.data AS timestamp(0) without time zone) AS data_origem,
           quila_pec.pkg_lote_abate_propriedade_rural_lote_cidade(la.id_lote_abate)::text AS procedencia,
           COUNT(DISTINCT o.id_lote_entrada) AS caixas,
           (SELECT SUM(p.peso)
              FROM (SELECT DISTINCT ON (o2.id_peca) o2.peso
                      FROM pg_temp.recall_propria o2
                     WHERE o2.id_lote_abate = la.id_lote_abate
                     ORDER BY o2.id_peca) p) AS peso
      FROM pg_temp.recall_propria o
      JOIN quila_pec.lote_abate la ON la.id_lote_abate = o.id_lote_abate
     GROUP BY la.id_lote_abate
    UNION ALL
    SELECT 'Recepção', NULL, r.id_recepcao_produto,
           CONCAT('Recepção ', r.id_recepcao_produto),
           r.data_recepcao,
           CONCAT(e.codigo_entidade, ' - ', e.nome,
                  (SELECT CONCAT(' - SIF: ', string_agg(DISTINCT rir.sif, ', '))
                     FROM quila_pcp.recepcao_item_rastreado rir
                    WHERE rir.id_recepcao_item_rastreado IN (SELECT o2.id_recepcao_item_rastreado
                                                               FROM pg_temp.recall_propria o2
                                                              WHERE o2.id_recepcao_produto = r.id_recepcao_produto)
                   HAVING COUNT(rir.sif) > 0)),
           COUNT(DISTINCT o.id_lote_entrada),
           (SELECT SUM(p.peso)
              FROM (SELECT DISTINCT ON (o2.id_peca) o2.peso
                      FROM pg_temp.recall_propria o2
                     WHERE o2.id_recepcao_produto = r.id_recepcao_produto
                     ORDER BY o2.id_peca) p)
      FROM pg_temp.recall_propria o
      JOIN quila_ven.recepcao_produto r ON r.id_recepcao_produto = o.id_recepcao_produto
      LEFT JOIN quila_ven.entidade e ON e.id_entidade = r.id_entidade
     GROUP BY r.id_recepcao_produto, e.id_entidade;
    ANALYZE pg_temp.recall_origem;

    CREATE TEMP TABLE recall_primeira AS
    SELECT pg.*
      FROM quila_pcp.recall_primeira_geracao(
               ARRAY(SELECT id_lote_abate FROM pg_temp.recall_origem WHERE id_lote_abate IS NOT NULL),
               ARRAY(SELECT id_recepcao_produto FROM pg_temp.recall_origem WHERE id_recepcao_produto IS NOT NULL)) pg;
    ANALYZE pg_temp.recall_primeira;

    -- The programs whose orders consumed boxes of the first generation: their boxes are the second.
    v_programas := ARRAY(SELECT DISTINCT o.id_tabela_pcp
                           FROM pg_temp.recall_primeira p
                           JOIN quila_pec.pesagem_desossa pd ON pd.id_lote_entrada = p.id_lote_entrada
                           JOIN quila_pcp.ordem_producao o ON o.id_ordem_producao = pd.id_ordem_producao);
    -- One row per box, at its nearest level; only the second generation carries its print day.
    CREATE TEMP TABLE recall_candidata AS
    SELECT c.id_lote_entrada, MIN(c.nivel) AS nivel, MAX(c.data_impressa) AS data_impressa
      FROM (SELECT p.id_lote_entrada, 1 AS nivel, NULL::timestamp(0) without time zone AS data_impressa
              FROM pg_temp.recall_primeira p
            UNION ALL
            SELECT l2.id_lote_entrada, 2, l2.data_impressa
              FROM quila_pcp.lote_entrada l2
             WHERE l2.id_tabela_pcp = ANY (v_programas)
            UNION ALL
            SELECT e2.id_lote_entrada, 2, e2.data_impressa
              FROM quila_pcp.lote_entrada_estorno e2
             WHERE e2.id_tabela_pcp = ANY (v_programas)
            UNION ALL
            SELECT l.id_lote_entrada, 1, NULL
              FROM pg_temp.recall_origem ori
              JOIN quila_pec.lote_abate la ON la.id_lote_abate = ori.id_lote_abate
              JOIN quila_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado
              JOIN quila_pcp.tabela_pcp t ON t.data_programacao = la.data AND t.codigo_empresa = oc.codigo_empresa
              JOIN quila_pcp.lote_entrada l ON l.id_tabela_pcp = t.id_tabela_pcp
              JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
                                      AND p.tipo_classificacao = 'MIU'
            UNION ALL
            SELECT e.id_lote_entrada, 1, NULL
              FROM pg_temp.recall_origem ori
              JOIN quila_pec.lote_abate la ON la.id_lote_abate = ori.id_lote_abate
              JOIN quila_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado
              JOIN quila_pcp.tabela_pcp t ON t.data_programacao = la.data AND t.codigo_empresa = oc.codigo_empresa
              JOIN quila_pcp.lote_entrada_estorno e ON e.id_tabela_pcp = t.id_tabela_pcp
              JOIN quila_ven.produto p ON p.sequencial_produto = e.sequencial_produto
                                      AND p.tipo_classificacao = 'MIU') c
     GROUP BY c.id_lote_entrada;
    ANALYZE pg_temp.recall_candidata;
    -- A boneless box without a chain of its own traces back through the orders of every boneless box
    -- printed on its slaughter date: the days the consuming orders' boxes were printed bring such boxes in,
    -- and the traceability below keeps those that lead back to the origins.
    v_dias := ARRAY(SELECT DISTINCT c.data_impressa FROM pg_temp.recall_candidata c WHERE c.data_impressa IS NOT NULL);
    INSERT INTO pg_temp.recall_candidata
    WITH desossada AS MATERIALIZED (
        SELECT l.id_lote_entrada, l.id_tabela_pcp
          FROM quila_pcp.lote_entrada l
          JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto AND p.tipo_classificacao = 'CSO'
         WHERE DATE_TRUNC('day', COALESCE(l.data_abate, l.data_producao)) = ANY (v_dias)
           AND NOT EXISTS (SELECT 1 FROM pg_temp.recall_candidata c WHERE c.id_lote_entrada = l.id_lote_entrada)
        UNION ALL
        SELECT e.id_lote_entrada, e.id_tabela_pcp
          FROM quila_pcp.lote_entrada_estorno e
          JOIN quila_ven.produto p ON p.sequencial_produto = e.sequencial_produto AND p.tipo_classificacao = 'CSO'
         WHERE DATE_TRUNC('day', COALESCE(e.data_abate, e.data_producao)) = ANY (v_dias)
           AND NOT EXISTS (SELECT 1 FROM pg_temp.recall_candidata c WHERE c.id_lote_entrada = e.id_lote_entrada))
    SELECT d.id_lote_entrada, 2, NULL
      FROM desossada d
     WHERE d.id_tabela_pcp IS NULL
        OR d.id_tabela_pcp NOT IN (
               SELECT pq.id_tabela_pcp
                 FROM quila_pcp.rastreio_programas_com_quartos(
                          ARRAY(SELECT DISTINCT id_tabela_pcp FROM desossada WHERE id_tabela_pcp IS NOT NULL)) pq);
    ANALYZE pg_temp.recall_candidata;
    v_candidatas := ARRAY(SELECT id_lote_entrada FROM pg_temp.recall_candidata);

    CREATE TEMP TABLE recall_caixa AS
    WITH rastreio AS MATERIALIZED (
        SELECT o.id_lote_entrada, o.id_lote_abate, o.id_recepcao_produto
          FROM quila_pcp.rastreio_origem(v_candidatas, false) o),
    ligacao AS (
        SELECT o.id_lote_entrada, ori.origem
          FROM rastreio o
          JOIN pg_temp.recall_origem ori ON ori.id_lote_abate = o.id_lote_abate
        UNION
        SELECT o.id_lote_entrada, ori.origem
          FROM rastreio o
          JOIN pg_temp.recall_origem ori ON ori.id_recepcao_produto = o.id_recepcao_produto
        UNION
        SELECT p.id_lote_entrada, ori.origem
          FROM pg_temp.recall_primeira p
          JOIN pg_temp.recall_origem ori
            ON ori.id_lote_abate = p.id_lote_abate OR ori.id_recepcao_produto = p.id_recepcao_produto
    )
    SELECT k.id AS id_lote_entrada, 0::smallint AS nivel, op.origens
      FROM (SELECT DISTINCT unnest(p_caixas) AS id) k
      LEFT JOIN (SELECT o.id_lote_entrada, string_agg(DISTINCT ori.origem, '; ') AS origens
                   FROM pg_temp.recall_propria o
                   JOIN pg_temp.recall_origem ori
                     ON ori.id_lote_abate = o.id_lote_abate OR ori.id_recepcao_produto = o.id_recepcao_produto
                  GROUP BY o.id_lote_entrada) op ON op.id_lote_entrada = k.id
    UNION ALL
    SELECT g.id_lote_entrada, c.nivel::smallint, string_agg(g.origem, '; ' ORDER BY g.origem)
      FROM ligacao g
      JOIN pg_temp.recall_candidata c ON c.id_lote_entrada = g.id_lote_entrada
     WHERE NOT g.id_lote_entrada = ANY (p_caixas)
     GROUP BY g.id_lote_entrada, c.nivel;
    ANALYZE pg_temp.recall_caixa;

    -- The status of every box the other parts show or weigh, found once.
    v_caixas := ARRAY(SELECT id_lote_entrada FROM pg_temp.recall_caixa
                      UNION
                      SELECT id_lote_entrada FROM pg_temp.recall_primeira);
    CREATE TEMP TABLE recall_estado AS SELECT * FROM quila_pcp.recall_situacao(v_caixas);
    ANALYZE pg_temp.recall_estado;

    CREATE TEMP TABLE recall_detalhe AS
    SELECT s.id_lote_entrada, rc.nivel, s.numero_caixa::text AS numero_caixa,
           CONCAT(p.codigo_produto, ' - ', p.descricao) AS produto, s.peso,
           s.situacao, s.data_situacao, rc.origens,
           CONCAT(alm.codigo_almoxarifado, ' - ', alm.nome) AS almoxarifado, c.descricao::text AS camara,
           e.descricao::text AS endereco,
           CASE WHEN b.id_bloqueio_lote_entrada IS NOT NULL
                THEN quila_pcp.recall_nome_documento(b.numero_documento, b.data_bloqueio) END AS documento_bloqueio,
           s.id_bloqueio_lote_entrada, s.usuario_estorno, s.motivo_estorno,
           s.id_tabela_pcp AS op_producao, s.id_tabela_pcp_consumo AS op_consumo,
           pe.codigo_cliente, cl.razao_social::text AS cliente, pe.sequencial_pedido AS pedido,
           nf.nota_fiscal,
           itl.data_movimentacao AS data_expedicao, itl.peso AS peso_expedido
      FROM pg_temp.recall_caixa rc
      JOIN pg_temp.recall_estado s ON s.id_lote_entrada = rc.id_lote_entrada
      JOIN quila_ven.produto p ON p.sequencial_produto = s.sequencial_produto
      JOIN quila_mat.almoxarifado alm ON alm.codigo_almoxarifado = s.codigo_almoxarifado
      LEFT JOIN quila_mat.camara c ON c.codigo_camara = s.id_camara
      LEFT JOIN quila_mat.endereco_almoxarifado e ON e.id_endereco_almoxarifado = s.id_endereco_almoxarifado
      LEFT JOIN quila_pcp.bloqueio_lote_entrada b ON b.id_bloqueio_lote_entrada = s.id_bloqueio_lote_entrada
      LEFT JOIN quila_ven.item_pedido_lote itl ON itl.id_item_pedido_lote = s.id_item_pedido_lote
      LEFT JOIN quila_ven.item_pedido ip ON ip.id_item_pedido = itl.id_item_pedido
      LEFT JOIN quila_ven.pedido pe ON pe.sequencial_pedido = ip.sequencial_pedido
      LEFT JOIN quila_fin.cliente cl ON cl.codigo_cliente = pe.codigo_cliente
      LEFT JOIN (SELECT ns.sequencial_pedido, MAX(ns.nota_saida) AS nota_fiscal
                   FROM quila_mat.nota_saida ns
                  WHERE ns.data_cancelamento IS NULL
                  GROUP BY ns.sequencial_pedido) nf ON nf.sequencial_pedido = pe.sequencial_pedido;

    CREATE TEMP TABLE recall_balanco AS
    WITH caixa AS (
        SELECT p.id_lote_abate, p.id_recepcao_produto, s.peso, s.situacao
          FROM pg_temp.recall_primeira p
          JOIN pg_temp.recall_estado s ON s.id_lote_entrada = p.id_lote_entrada),
    balanco AS (
        SELECT ori.origem, ori.procedencia, ori.data_origem,
               COALESCE(CASE WHEN ori.id_lote_abate IS NOT NULL
                             THEN (SELECT SUM(cp.peso) FROM quila_pec.carcaca_pesagem cp
                                    WHERE cp.id_lote_abate = ori.id_lote_abate)
                             ELSE (SELECT SUM(ir.peso) FROM quila_ven.item_recepcao_produto ir
                                    WHERE ir.id_recepcao_produto = ori.id_recepcao_produto) END, 0) AS entrada,
               COUNT(c.peso) FILTER (WHERE c.situacao <> 'Estornada') AS caixas,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao <> 'Estornada'), 0) AS total,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao = 'Em estoque'), 0) AS estoque,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao = 'Bloqueada'), 0) AS bloqueado,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao = 'Expedida'), 0) AS expedido,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao = 'Consumida'), 0) AS consumido,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao NOT IN ('Em estoque', 'Bloqueada', 'Expedida',
                                                                     'Consumida', 'Estornada')), 0) AS outros,
               COUNT(c.peso) FILTER (WHERE c.situacao = 'Estornada') AS caixas_estornadas,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao = 'Estornada'), 0) AS estornado
          FROM pg_temp.recall_origem ori
          LEFT JOIN caixa c ON c.id_lote_abate = ori.id_lote_abate OR c.id_recepcao_produto = ori.id_recepcao_produto
         GROUP BY ori.origem, ori.procedencia, ori.data_origem, ori.id_lote_abate, ori.id_recepcao_produto)
    SELECT origem, procedencia, data_origem, entrada AS peso_entrada, caixas, total AS peso_caixas,
           estoque AS peso_estoque, bloqueado AS peso_bloqueado, expedido AS peso_expedido,
           consumido AS peso_consumido, outros AS peso_outros, entrada - total AS diferenca, caixas_estornadas,
           estornado AS peso_estornado
      FROM balanco;
END
$$;
