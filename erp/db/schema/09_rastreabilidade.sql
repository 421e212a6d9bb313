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
