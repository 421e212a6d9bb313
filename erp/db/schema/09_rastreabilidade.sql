-- Traceability of boxes, stated once: the label inquiry's origin details and the recall pack both read
-- the origins of a box through quila_pcp.rastreio_origem, and the pack finds the boxes of the same
-- origins with the same rules.

-- One row per piece of meat that went into a box: a received quarter (id_recepcao_produto, with the
-- traced item that carries its SIF) or a quarter of the plant's own slaughter (id_lote_abate), with
-- its kilos and its slaughter date (the quarter label's for receptions, the lot's for slaughter).
-- Rules:
--  - received quarters weighed into the box's own production order;
--  - bone-in ('CCO'): the box's own quarters, weighed at deboning when they were;
--  - boneless ('CSO'): the quarters weighed into the box's production order or, when the box has no
--    such chain, into the orders of every boneless box printed on its slaughter date;
--  - offal ('MIU'): the lots slaughtered for the order's company on the order's programmed day, each
--    with the box's kilos.
CREATE FUNCTION quila_pcp.rastreio_origem(p_caixas bigint[])
    RETURNS TABLE (id_lote_entrada bigint, id_recepcao_produto bigint, id_recepcao_item_rastreado bigint,
                   id_lote_abate bigint, data_abate timestamp(0) without time zone, peso numeric)
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    WITH caixa AS (
        SELECT l.id_lote_entrada, l.id_tabela_pcp, p.tipo_classificacao,
               DATE_TRUNC('day', COALESCE(l.data_abate, l.data_producao)) AS dia_abate,
               -- Its own chain: its order weighed quarters and the box is not a quarter itself.
               EXISTS (SELECT 1
                         FROM quila_pcp.ordem_producao o2
                         JOIN quila_pec.pesagem_desossa pd2 ON pd2.id_ordem_producao = o2.id_ordem_producao
                         JOIN quila_pcp.quarteio q2 ON q2.id_lote_entrada = pd2.id_lote_entrada
                        WHERE o2.id_tabela_pcp = l.id_tabela_pcp
                          AND NOT EXISTS (SELECT 1 FROM quila_pcp.quarteio q3
                                           WHERE q3.id_lote_entrada = l.id_lote_entrada)) AS cadeia_propria
          FROM quila_pcp.lote_entrada l
          JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
         WHERE l.id_lote_entrada = ANY (p_caixas)
    )
    SELECT c.id_lote_entrada, r.id_recepcao_produto, ir.id_recepcao_item_rastreado, NULL::bigint,
           lq.data_abate, pd.peso
      FROM caixa c
      JOIN quila_pcp.ordem_producao o ON o.id_tabela_pcp = c.id_tabela_pcp
      JOIN quila_pec.pesagem_desossa pd ON pd.id_ordem_producao = o.id_ordem_producao
      JOIN quila_pcp.lote_entrada lq ON lq.id_lote_entrada = pd.id_lote_entrada
      JOIN quila_ven.item_recepcao_produto ir ON ir.id_item_recepcao_produto = lq.id_item_recepcao_produto
      JOIN quila_ven.recepcao_produto r ON r.id_recepcao_produto = ir.id_recepcao_produto
    UNION ALL
    SELECT c.id_lote_entrada, NULL, NULL, r.id_lote_abate, la.data, COALESCE(pd.peso, q.peso)
      FROM caixa c
      JOIN quila_pcp.quarteio q ON q.id_tabela_pcp = c.id_tabela_pcp AND q.id_lote_entrada = c.id_lote_entrada
      LEFT JOIN quila_pec.pesagem_desossa pd ON pd.id_lote_entrada = c.id_lote_entrada
      JOIN quila_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate
      JOIN quila_pec.lote_abate la ON la.id_lote_abate = r.id_lote_abate
     WHERE c.tipo_classificacao = 'CCO'
    UNION ALL
    SELECT c.id_lote_entrada, NULL, NULL, r.id_lote_abate, la.data, COALESCE(pd.peso, q.peso)
      FROM caixa c
      JOIN quila_pcp.lote_entrada l
        ON l.id_lote_entrada = c.id_lote_entrada
        OR (NOT c.cadeia_propria AND l.data_impressa = c.dia_abate)
      JOIN quila_pcp.ordem_producao o ON o.id_tabela_pcp = l.id_tabela_pcp
      JOIN quila_pec.pesagem_desossa pd ON pd.id_ordem_producao = o.id_ordem_producao
      JOIN quila_pcp.quarteio q ON q.id_lote_entrada = pd.id_lote_entrada
      JOIN quila_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate
      JOIN quila_pec.lote_abate la ON la.id_lote_abate = r.id_lote_abate
     WHERE c.tipo_classificacao = 'CSO'
       AND NOT EXISTS (SELECT 1 FROM quila_pcp.quarteio qp WHERE qp.id_lote_entrada = l.id_lote_entrada)
    UNION ALL
    SELECT DISTINCT c.id_lote_entrada, NULL::bigint, NULL::bigint, la.id_lote_abate, la.data, l.peso
      FROM caixa c
      JOIN quila_pcp.lote_entrada l ON l.id_lote_entrada = c.id_lote_entrada
      JOIN quila_pcp.tabela_pcp t ON t.id_tabela_pcp = c.id_tabela_pcp
      JOIN quila_pec.lote_abate la ON la.data = t.data_programacao
      JOIN quila_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado
                                         AND oc.codigo_empresa = t.codigo_empresa
     WHERE c.tipo_classificacao = 'MIU'
       AND EXISTS (SELECT 1 FROM quila_pec.carcaca_pesagem cp WHERE cp.id_lote_abate = la.id_lote_abate)
$$;

-- The origins of the given boxes, one row per slaughter lot or supplier reception, with a text that
-- names it the same way in every part of the recall pack.
CREATE FUNCTION quila_pcp.recall_origens(p_caixas bigint[])
    RETURNS TABLE (tipo text, id_lote_abate bigint, id_recepcao_produto bigint, origem text,
                   data_origem timestamp(0) without time zone, procedencia text, caixas bigint, peso numeric)
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    WITH o AS (SELECT * FROM quila_pcp.rastreio_origem(p_caixas))
    SELECT 'Abate', la.id_lote_abate, NULL::bigint,
           CONCAT('Abate ', TO_CHAR(la.data, 'DD/MM/YYYY'), ' - Lote ', la.sequencia),
           la.data, quila_pec.pkg_lote_abate_propriedade_rural_lote_cidade(la.id_lote_abate)::text,
           COUNT(DISTINCT o.id_lote_entrada), SUM(o.peso)
      FROM o
      JOIN quila_pec.lote_abate la ON la.id_lote_abate = o.id_lote_abate
     GROUP BY la.id_lote_abate
    UNION ALL
    SELECT 'Recepção', NULL, r.id_recepcao_produto,
           CONCAT('Recepção ', r.id_recepcao_produto),
           r.data_recepcao,
           CONCAT(e.codigo_entidade, ' - ', e.nome,
                  (SELECT CONCAT(' - SIF: ', string_agg(DISTINCT rir.sif, ', '))
                     FROM quila_pcp.recepcao_item_rastreado rir
                    WHERE rir.id_recepcao_item_rastreado IN (SELECT o2.id_recepcao_item_rastreado FROM o o2
                                                              WHERE o2.id_recepcao_produto = r.id_recepcao_produto)
                   HAVING COUNT(rir.sif) > 0)),
           COUNT(DISTINCT o.id_lote_entrada), SUM(o.peso)
      FROM o
      JOIN quila_ven.recepcao_produto r ON r.id_recepcao_produto = o.id_recepcao_produto
      LEFT JOIN quila_ven.entidade e ON e.id_entidade = r.id_entidade
     GROUP BY r.id_recepcao_produto, e.id_entidade
$$;

-- The boxes made directly from the given origins: the quarters cut from a lot's carcasses and the
-- boxes received in a reception (what the mass balance weighs against the kilos that came in).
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
$$;

-- Every box of the recall pack: the given boxes and every box of their origins: the first generation,
-- the boxes of the production orders that consumed it and the offal of the lots' days, kept when the
-- traceability rules above lead them back to one of those origins (the first generation always).
-- nivel: 0 a given box, 1 made from the origin, 2 made in a production order from consumed boxes.
CREATE FUNCTION quila_pcp.recall_caixas(p_caixas bigint[])
    RETURNS TABLE (id_lote_entrada bigint, nivel smallint, origens text)
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    WITH ori AS (SELECT * FROM quila_pcp.recall_origens(p_caixas)),
    propria AS MATERIALIZED (SELECT * FROM quila_pcp.rastreio_origem(p_caixas)),
    lotes AS (SELECT ARRAY(SELECT id_lote_abate FROM ori WHERE id_lote_abate IS NOT NULL) AS a),
    receps AS (SELECT ARRAY(SELECT id_recepcao_produto FROM ori WHERE id_recepcao_produto IS NOT NULL) AS a),
    primeira AS (SELECT pg.* FROM lotes, receps, quila_pcp.recall_primeira_geracao(lotes.a, receps.a) pg),
    candidata AS (
        SELECT p.id_lote_entrada, 1 AS nivel FROM primeira p
        UNION
        SELECT l2.id_lote_entrada, 2
          FROM (SELECT DISTINCT id_lote_entrada FROM primeira) p
          JOIN quila_pec.pesagem_desossa pd ON pd.id_lote_entrada = p.id_lote_entrada
          JOIN quila_pcp.ordem_producao o ON o.id_ordem_producao = pd.id_ordem_producao
          JOIN quila_pcp.lote_entrada l2 ON l2.id_tabela_pcp = o.id_tabela_pcp
        UNION
        SELECT l.id_lote_entrada, 1
          FROM lotes
          JOIN quila_pec.lote_abate la ON la.id_lote_abate = ANY (lotes.a)
          JOIN quila_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado
          JOIN quila_pcp.tabela_pcp t ON t.data_programacao = la.data AND t.codigo_empresa = oc.codigo_empresa
          JOIN quila_pcp.lote_entrada l ON l.id_tabela_pcp = t.id_tabela_pcp
          JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto AND p.tipo_classificacao = 'MIU'
    ),
    ligacao AS (
        SELECT o.id_lote_entrada, ori.origem
          FROM quila_pcp.rastreio_origem(ARRAY(SELECT DISTINCT c.id_lote_entrada FROM candidata c)) o
          JOIN ori ON ori.id_lote_abate = o.id_lote_abate OR ori.id_recepcao_produto = o.id_recepcao_produto
        UNION
        SELECT p.id_lote_entrada, ori.origem
          FROM primeira p
          JOIN ori ON ori.id_lote_abate = p.id_lote_abate OR ori.id_recepcao_produto = p.id_recepcao_produto
    )
    SELECT k.id, 0::smallint,
           (SELECT string_agg(DISTINCT ori.origem, '; ')
              FROM propria o
              JOIN ori ON ori.id_lote_abate = o.id_lote_abate OR ori.id_recepcao_produto = o.id_recepcao_produto
             WHERE o.id_lote_entrada = k.id)
      FROM (SELECT DISTINCT unnest(p_caixas) AS id) k
    UNION ALL
    SELECT g.id_lote_entrada, MIN(c.nivel)::smallint, string_agg(DISTINCT g.origem, '; ')
      FROM ligacao g
      JOIN candidata c ON c.id_lote_entrada = g.id_lote_entrada
     WHERE NOT g.id_lote_entrada = ANY (p_caixas)
     GROUP BY g.id_lote_entrada
$$;

-- Each box's status after the latest operation of its history (a lock, an unlock, shipping,
-- consumption, requisition, inventory cancellation, reclassification; production or reception before
-- any), with where it is and, once shipped, to whom.
CREATE FUNCTION quila_pcp.recall_situacao(p_caixas bigint[])
    RETURNS TABLE (id_lote_entrada bigint, situacao text, data_situacao timestamp(0) without time zone,
                   id_bloqueio_lote_entrada bigint, id_tabela_pcp_consumo bigint)
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    WITH l AS (SELECT l.* FROM quila_pcp.lote_entrada l WHERE l.id_lote_entrada = ANY (p_caixas)),
    evento AS (
        SELECT l.id_lote_entrada, 'Em estoque' AS situacao, COALESCE(l.data_etiqueta, l.data_producao) AS data,
               0 AS prioridade, NULL::bigint AS documento, NULL::bigint AS op
          FROM l
        UNION ALL
        SELECT l.id_lote_entrada, CASE WHEN h.bloqueado = 1 THEN 'Bloqueada' ELSE 'Em estoque' END,
               h.data_operacao, 1, CASE WHEN h.bloqueado = 1 THEN h.id_bloqueio_lote_entrada END, NULL
          FROM l
          JOIN quila_pcp.hist_bloqueio_lote_entrada h ON h.id_hist_bloqueio_lote_entrada = l.id_hist_bloqueio_atual
        UNION ALL
        SELECT l.id_lote_entrada, 'Expedida', itl.data_movimentacao, 2, NULL, NULL
          FROM l
          JOIN quila_ven.item_pedido_lote itl ON itl.id_item_pedido_lote = l.id_item_pedido_lote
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
    SELECT DISTINCT ON (e.id_lote_entrada) e.id_lote_entrada, e.situacao, e.data, e.documento, e.op
      FROM evento e
     ORDER BY e.id_lote_entrada, e.data DESC NULLS LAST, e.prioridade DESC
$$;

-- The recall pack's boxes with their product, status, place and, once shipped, customer, order and
-- invoice.
CREATE FUNCTION quila_pcp.recall_detalhe(p_caixas bigint[])
    RETURNS TABLE (id_lote_entrada bigint, nivel smallint, numero_caixa text, produto text, peso numeric,
                   situacao text, data_situacao timestamp(0) without time zone, origens text,
                   almoxarifado text, camara text, endereco text, documento_bloqueio bigint,
                   op_producao bigint, op_consumo bigint, codigo_cliente bigint, cliente text,
                   pedido bigint, nota_fiscal bigint, data_expedicao timestamp(0) without time zone,
                   peso_expedido numeric)
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    WITH rc AS MATERIALIZED (SELECT * FROM quila_pcp.recall_caixas(p_caixas))
    SELECT l.id_lote_entrada, rc.nivel, l.numero_caixa::text,
           CONCAT(p.codigo_produto, ' - ', p.descricao), l.peso,
           s.situacao, s.data_situacao, rc.origens,
           CONCAT(alm.codigo_almoxarifado, ' - ', alm.nome), c.descricao::text, e.descricao::text,
           s.id_bloqueio_lote_entrada, l.id_tabela_pcp, s.id_tabela_pcp_consumo,
           pe.codigo_cliente, cl.razao_social::text, pe.sequencial_pedido,
           (SELECT MAX(ns.nota_saida) FROM quila_mat.nota_saida ns
             WHERE ns.sequencial_pedido = pe.sequencial_pedido AND ns.data_cancelamento IS NULL),
           itl.data_movimentacao, itl.peso
      FROM rc
      JOIN quila_pcp.lote_entrada l ON l.id_lote_entrada = rc.id_lote_entrada
      JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
      JOIN quila_mat.almoxarifado alm ON alm.codigo_almoxarifado = l.codigo_almoxarifado
      JOIN quila_pcp.recall_situacao(ARRAY(SELECT rc2.id_lote_entrada FROM rc rc2)) s
        ON s.id_lote_entrada = l.id_lote_entrada
      LEFT JOIN quila_mat.camara c ON c.codigo_camara = l.id_camara
      LEFT JOIN quila_mat.endereco_almoxarifado e ON e.id_endereco_almoxarifado = l.id_endereco_almoxarifado
      LEFT JOIN quila_ven.item_pedido_lote itl ON itl.id_item_pedido_lote = l.id_item_pedido_lote
      LEFT JOIN quila_ven.item_pedido ip ON ip.id_item_pedido = itl.id_item_pedido
      LEFT JOIN quila_ven.pedido pe ON pe.sequencial_pedido = ip.sequencial_pedido
      LEFT JOIN quila_fin.cliente cl ON cl.codigo_cliente = pe.codigo_cliente
$$;

-- Per origin: the kilos that came in (carcass weighings of a lot, items of a reception), the kilos of
-- the boxes made directly from it by their status, and the difference nothing explains.
CREATE FUNCTION quila_pcp.recall_balanco(p_caixas bigint[])
    RETURNS TABLE (origem text, procedencia text, peso_entrada numeric, caixas bigint, peso_caixas numeric,
                   peso_estoque numeric, peso_bloqueado numeric, peso_expedido numeric, peso_consumido numeric,
                   peso_outros numeric, diferenca numeric)
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    WITH ori AS MATERIALIZED (SELECT * FROM quila_pcp.recall_origens(p_caixas)),
    primeira AS MATERIALIZED (
        SELECT pg.*
          FROM quila_pcp.recall_primeira_geracao(
                   ARRAY(SELECT id_lote_abate FROM ori WHERE id_lote_abate IS NOT NULL),
                   ARRAY(SELECT id_recepcao_produto FROM ori WHERE id_recepcao_produto IS NOT NULL)) pg),
    caixa AS (
        SELECT p.id_lote_abate, p.id_recepcao_produto, l.peso, s.situacao
          FROM primeira p
          JOIN quila_pcp.lote_entrada l ON l.id_lote_entrada = p.id_lote_entrada
          JOIN quila_pcp.recall_situacao(ARRAY(SELECT DISTINCT id_lote_entrada FROM primeira)) s
            ON s.id_lote_entrada = p.id_lote_entrada),
    balanco AS (
        SELECT ori.origem, ori.procedencia, ori.data_origem,
               COALESCE(CASE WHEN ori.id_lote_abate IS NOT NULL
                             THEN (SELECT SUM(cp.peso) FROM quila_pec.carcaca_pesagem cp
                                    WHERE cp.id_lote_abate = ori.id_lote_abate)
                             ELSE (SELECT SUM(ir.peso) FROM quila_ven.item_recepcao_produto ir
                                    WHERE ir.id_recepcao_produto = ori.id_recepcao_produto) END, 0) AS entrada,
               COUNT(c.peso) AS caixas,
               COALESCE(SUM(c.peso), 0) AS total,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao = 'Em estoque'), 0) AS estoque,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao = 'Bloqueada'), 0) AS bloqueado,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao = 'Expedida'), 0) AS expedido,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao = 'Consumida'), 0) AS consumido,
               COALESCE(SUM(c.peso) FILTER (WHERE c.situacao NOT IN ('Em estoque', 'Bloqueada', 'Expedida',
                                                                     'Consumida')), 0) AS outros
          FROM ori
          LEFT JOIN caixa c ON c.id_lote_abate = ori.id_lote_abate OR c.id_recepcao_produto = ori.id_recepcao_produto
         GROUP BY ori.origem, ori.procedencia, ori.data_origem, ori.id_lote_abate, ori.id_recepcao_produto)
    SELECT origem, procedencia, entrada, caixas, total, estoque, bloqueado, expedido, consumido, outros,
           entrada - total
      FROM balanco
     ORDER BY data_origem, origem
$$;
