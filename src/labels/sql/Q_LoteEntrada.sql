-- A box number can name a live label and reversed ones: the most recent emission comes first.
SELECT tmp.*, da.sigla
  FROM (SELECT l.numero_caixa,
               COALESCE(l.data_abate, l.data_producao) AS data_producao,
               TO_CHAR(COALESCE(l.data_etiqueta, i.data_etiqueta), 'DD/MM/YYYY HH24:MI:SS') AS data_etiqueta,
               CONCAT(pl.numero_lote, ' - ', pl.descricao) AS numero_lote,
               l.data_validade,
               l.quantidade,
               l.tara_total,
               SUBSTR(CONCAT(p.codigo_produto, ' - ', p.descricao), 1, 200) AS descricao,
               l.peso + l.tara_total AS peso_bruto,
               l.peso AS peso_liquido,
               CASE WHEN l.segunda_via = 1 THEN '2ª VIA' END AS segunda_via,
               l.sequencial_produto,
               m.codigo_almoxarifado,
               l.id_pallet,
               e.descricao AS endereco,
               c.descricao AS camara,
               l.usuario_cancelamento,
               l.data_cancelamento,
               r.data_recepcao,
               r.id_recepcao_produto,
               r.numero_nota_entrada AS nota_recepcao,
               CASE WHEN ent.id_entidade IS NOT NULL THEN CONCAT(ent.codigo_entidade, ' - ', ent.nome) END
                   AS entidade_recepcao,
               r.serie AS serie_recepcao,
               CAST(NULL AS timestamp) AS data_faturamento,
               CAST(NULL AS bigint) AS sequencial_pedido,
               CAST(NULL AS bigint) AS nota_saida,
               CAST(NULL AS text) AS cliente,
               bo.data AS data_devolucao,
               bo.id_boletim_ocorrencia_dev,
               ne.nota_entrada,
               CAST(NULL AS timestamp) AS data_estorno,
               CAST(NULL AS text) AS usuario_estorno,
               CAST(NULL AS text) AS motivo_estorno,
               l.id_lote_entrada,
               CASE pa.situacao WHEN 'I' THEN 'INCOMPLETO' WHEN 'E' THEN 'ENCERRADO' WHEN 'C' THEN 'COMPLETO' END
                   AS situacao_pallet,
               i.id_tabela_pcp,
               rpi.usuario AS usuario_requisicao,
               rp.data_movimento AS data_requisicao,
               rp.id_requisicao_produto AS numero_requisicao,
               l.codigo_sif,
               CONCAT(alm.codigo_almoxarifado, ' - ', alm.nome) AS almoxarifado,
               COALESCE(l.procedencia,
                        (SELECT MAX(CASE WHEN q.banda = 1 THEN COALESCE(ra.procedencia_final, la.id_destino_abate)
                                         ELSE COALESCE(ra.procedencia_final_b, ra.procedencia_final,
                                                       la.id_destino_abate) END)
                           FROM quila_pcp.quarteio q
                           JOIN quila_pec.registro_abate ra ON ra.id_registro_abate = q.id_registro_abate
                           JOIN quila_pec.lote_abate la ON la.id_lote_abate = ra.id_lote_abate
                          WHERE q.id_lote_entrada = l.id_lote_entrada
                            AND q.data_estorno IS NULL)) AS id_destino_abate,
               COALESCE(l.data_abate, l.data_producao) AS data_abate,
               COALESCE(l.data_etiqueta, i.data_etiqueta) AS emissao
          FROM quila_pcp.lote_entrada l
          JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
          JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
          JOIN quila_mat.almoxarifado alm ON alm.codigo_almoxarifado = l.codigo_almoxarifado
          LEFT JOIN quila_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote
          LEFT JOIN quila_pcp.pallet pa ON pa.id_pallet = l.id_pallet
          LEFT JOIN quila_pcp.item_tabela_pcp i ON i.id_item_tabela_pcp = l.id_item_tabela_pcp
          LEFT JOIN quila_mat.endereco_almoxarifado e ON e.id_endereco_almoxarifado = l.id_endereco_almoxarifado
          LEFT JOIN quila_mat.camara c ON c.id_camara = l.id_camara
          LEFT JOIN quila_ven.item_recepcao_produto ir ON ir.id_item_recepcao_produto = l.id_item_recepcao_produto
          LEFT JOIN quila_ven.recepcao_produto r ON r.id_recepcao_produto = ir.id_recepcao_produto
          LEFT JOIN quila_ven.entidade ent ON ent.id_entidade = r.id_entidade
          LEFT JOIN quila_ven.item_lote_devolucao ild ON ild.id_item_lote_devolucao = l.id_item_lote_devolucao
          LEFT JOIN quila_ven.boletim_ocorrencia_dev_item boi
                 ON boi.id_boletim_ocorrencia_dev_item = ild.id_boletim_ocorrencia_dev_item
          LEFT JOIN quila_ven.boletim_ocorrencia_dev bo ON bo.id_boletim_ocorrencia_dev = boi.id_boletim_ocorrencia_dev
          LEFT JOIN quila_mat.nota_entrada ne ON ne.sequencial_nota_entrada = bo.sequencial_nota_entrada
          LEFT JOIN quila_ven.requisicao_produto_item rpi
                 ON rpi.id_requisicao_produto_item = l.id_requisicao_produto_item
          LEFT JOIN quila_ven.requisicao_produto rp ON rp.id_requisicao_produto = rpi.id_requisicao_produto
         WHERE l.numero_caixa = :numero_caixa
        UNION ALL
        SELECT l.numero_caixa,
               COALESCE(l.data_abate, l.data_producao),
               TO_CHAR(COALESCE(l.data_etiqueta, i.data_etiqueta), 'DD/MM/YYYY HH24:MI:SS'),
               CONCAT(pl.numero_lote, ' - ', pl.descricao),
               l.data_validade,
               l.quantidade,
               l.tara_total,
               SUBSTR(CONCAT(p.codigo_produto, ' - ', p.descricao), 1, 200),
               l.peso + l.tara_total,
               l.peso,
               CASE WHEN l.segunda_via = 1 THEN '2ª VIA' END,
               l.sequencial_produto,
               m.codigo_almoxarifado,
               l.id_pallet,
               e.descricao,
               c.descricao,
               l.usuario_cancelamento,
               l.data_cancelamento,
               r.data_recepcao,
               r.id_recepcao_produto,
               r.numero_nota_entrada,
               CASE WHEN ent.id_entidade IS NOT NULL THEN CONCAT(ent.codigo_entidade, ' - ', ent.nome) END,
               r.serie,
               NULL,
               NULL,
               NULL,
               NULL,
               NULL,
               NULL,
               NULL,
               DATE_TRUNC('day', l.data_estorno),
               l.usuario_estorno,
               CONCAT(l.id_motivo_estorno, ' - ', me.descricao),
               l.id_lote_entrada,
               CASE pa.situacao WHEN 'I' THEN 'INCOMPLETO' WHEN 'E' THEN 'ENCERRADO' WHEN 'C' THEN 'COMPLETO' END,
               i.id_tabela_pcp,
               rpi.usuario,
               rp.data_movimento,
               rp.id_requisicao_produto,
               l.codigo_sif,
               CONCAT(alm.codigo_almoxarifado, ' - ', alm.nome),
               NULL,
               NULL,
               COALESCE(l.data_etiqueta, i.data_etiqueta)
          FROM quila_pcp.lote_entrada_estorno l
          JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
          JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
          JOIN quila_mat.almoxarifado alm ON alm.codigo_almoxarifado = l.codigo_almoxarifado
          LEFT JOIN quila_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote
          LEFT JOIN quila_pcp.pallet pa ON pa.id_pallet = l.id_pallet
          LEFT JOIN quila_pcp.item_tabela_pcp i ON i.id_item_tabela_pcp = l.id_item_tabela_pcp
          LEFT JOIN quila_mat.endereco_almoxarifado e ON e.id_endereco_almoxarifado = l.id_endereco_almoxarifado
          LEFT JOIN quila_mat.camara c ON c.id_camara = l.id_camara
          LEFT JOIN quila_ven.item_recepcao_produto ir ON ir.id_item_recepcao_produto = l.id_item_recepcao_produto
          LEFT JOIN quila_ven.recepcao_produto r ON r.id_recepcao_produto = ir.id_recepcao_produto
          LEFT JOIN quila_ven.entidade ent ON ent.id_entidade = r.id_entidade
          LEFT JOIN quila_ven.requisicao_produto_item rpi
                 ON rpi.id_requisicao_produto_item = l.id_requisicao_produto_item
          LEFT JOIN quila_ven.requisicao_produto rp ON rp.id_requisicao_produto = rpi.id_requisicao_produto
          LEFT JOIN quila_pcp.motivo_estorno_producao me ON me.id_motivo_estorno = l.id_motivo_estorno
         WHERE l.numero_caixa = :numero_caixa) tmp
  LEFT JOIN quila_pec.destino_abate da ON da.id_destino_abate = tmp.id_destino_abate
 ORDER BY tmp.emissao DESC NULLS FIRST, tmp.id_lote_entrada DESC
