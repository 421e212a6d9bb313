-- Where the meat of a box came from: quarters received from suppliers, and the own slaughter of the plant.
SELECT lq.data_abate AS data_abate,
       r.id_recepcao_produto AS lote_recepcao,
       CONCAT(e.codigo_entidade, ' - ', e.nome, CASE WHEN rir.sif IS NOT NULL THEN CONCAT(' - SIF: ', rir.sif) END)
           AS procedencia,
       SUM(pd.peso) AS peso
  FROM quila_pcp.lote_entrada l
  JOIN quila_pcp.tabela_pcp t ON t.id_tabela_pcp = l.id_tabela_pcp
  JOIN quila_pcp.ordem_producao o ON o.id_tabela_pcp = t.id_tabela_pcp
  JOIN quila_pec.pesagem_desossa pd ON pd.id_ordem_producao = o.id_ordem_producao
  JOIN quila_pcp.lote_entrada lq ON lq.id_lote_entrada = pd.id_lote_entrada
  JOIN quila_ven.item_recepcao_produto ir ON ir.id_item_recepcao_produto = lq.id_item_recepcao_produto
  JOIN quila_ven.recepcao_produto r ON r.id_recepcao_produto = ir.id_recepcao_produto
  JOIN quila_ven.entidade e ON e.id_entidade = r.id_entidade
  LEFT JOIN quila_pcp.recepcao_item_rastreado rir ON rir.id_recepcao_item_rastreado = ir.id_recepcao_item_rastreado
 WHERE l.id_lote_entrada = :id_lote_entrada
 GROUP BY lq.data_abate, r.id_recepcao_produto, 3
UNION ALL
SELECT la.data, la.sequencia, quila_pec.pkg_lote_abate_propriedade_rural_lote_cidade(la.id_lote_abate), SUM(x.peso)
  FROM (
        -- Bone-in: the quarters of the box itself
        SELECT r.id_lote_abate, COALESCE(pd.peso, q.peso) AS peso
          FROM quila_pcp.lote_entrada l
          JOIN quila_pcp.tabela_pcp t ON t.id_tabela_pcp = l.id_tabela_pcp
          JOIN quila_pcp.quarteio q ON q.id_tabela_pcp = t.id_tabela_pcp AND q.id_lote_entrada = l.id_lote_entrada
          LEFT JOIN quila_pec.pesagem_desossa pd ON pd.id_lote_entrada = l.id_lote_entrada
          JOIN quila_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate
          JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
         WHERE l.id_lote_entrada = :id_lote_entrada
           AND p.tipo_classificacao = 'CCO'
        UNION ALL
        -- Boneless: the quarters weighed into the production order of the box or, when it has no
        -- such chain, those of every boneless box printed on the slaughter date
        SELECT r.id_lote_abate, COALESCE(pd.peso, q.peso)
          FROM quila_pcp.lote_entrada l
          JOIN quila_pcp.tabela_pcp t ON t.id_tabela_pcp = l.id_tabela_pcp
          JOIN quila_pcp.ordem_producao o ON o.id_tabela_pcp = t.id_tabela_pcp
          JOIN quila_pec.pesagem_desossa pd ON pd.id_ordem_producao = o.id_ordem_producao
          JOIN quila_pcp.quarteio q ON q.id_lote_entrada = pd.id_lote_entrada
          JOIN quila_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate
          JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
         WHERE EXISTS (SELECT 1
                         FROM quila_pcp.lote_entrada li
                         JOIN quila_ven.produto pi ON pi.sequencial_produto = li.sequencial_produto
                        WHERE li.id_lote_entrada = :id_lote_entrada
                          AND pi.tipo_classificacao = 'CSO')
           AND (l.id_lote_entrada = :id_lote_entrada
                OR (l.data_impressa = :data_abate
                    AND NOT EXISTS (SELECT 1
                                      FROM quila_pcp.lote_entrada l2
                                      JOIN quila_pcp.ordem_producao o2 ON o2.id_tabela_pcp = l2.id_tabela_pcp
                                      JOIN quila_pec.pesagem_desossa pd2 ON pd2.id_ordem_producao = o2.id_ordem_producao
                                      JOIN quila_pcp.quarteio q2 ON q2.id_lote_entrada = pd2.id_lote_entrada
                                     WHERE l2.id_lote_entrada = :id_lote_entrada
                                       AND NOT EXISTS (SELECT 1 FROM quila_pcp.quarteio q3
                                                        WHERE q3.id_lote_entrada = l2.id_lote_entrada))))
           AND NOT EXISTS (SELECT 1 FROM quila_pcp.quarteio qp WHERE qp.id_lote_entrada = l.id_lote_entrada)
        UNION ALL
        -- Offal: the lots slaughtered for the company of the order on its programmed day
        SELECT DISTINCT la.id_lote_abate, l.peso
          FROM quila_pcp.lote_entrada l
          JOIN quila_pcp.tabela_pcp t ON t.id_tabela_pcp = l.id_tabela_pcp
          JOIN quila_pec.lote_abate la ON la.data = t.data_programacao
          JOIN quila_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado
                                             AND oc.codigo_empresa = t.codigo_empresa
          JOIN quila_pec.carcaca_pesagem cp ON cp.id_lote_abate = la.id_lote_abate
          JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
         WHERE l.id_lote_entrada = :id_lote_entrada
           AND p.tipo_classificacao = 'MIU'
       ) x
  JOIN quila_pec.lote_abate la ON la.id_lote_abate = x.id_lote_abate
 GROUP BY la.data, la.sequencia, 3
 ORDER BY 1, 2, 3
