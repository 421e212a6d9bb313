-- Deterministic demo data; psql variable :labels gives the number of labels.
--
-- Every value derives from row numbers (no random()), so two runs with the same :labels give the
-- same database. Label i has a scatter value h (a multiplicative hash of i) that picks its
-- situation, product and position, so every situation occurs in every company and warehouse.
-- Companies: 1 returns locks on (ativa_bloqueio_devolucao 1), 2 off (0), 3 without a parameters
-- row and without an active production line, 4 not permitted to the user who loads the demo.
-- Dates lie between 01/10/2026 (production) and 15/12/2026 (locks).
\set ON_ERROR_STOP on
SET datestyle = 'ISO, DMY';
SET client_min_messages = warning;

BEGIN;

DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM quila_pcp.lote_entrada) THEN
        RAISE EXCEPTION 'demo data already loaded in this database';
    END IF;
END
$$;

-- Bulk load: foreign keys and secondary indexes go while the rows go in and come back at the end,
-- where each is checked or built in one pass (validating a foreign key re-reads every row).
CREATE TEMP TABLE demo_ddl ON COMMIT DROP AS
SELECT 2 AS fase, format('ALTER TABLE %s ADD CONSTRAINT %I %s', c.conrelid::regclass, c.conname,
                         pg_get_constraintdef(c.oid)) AS criar,
       format('ALTER TABLE %s DROP CONSTRAINT %I', c.conrelid::regclass, c.conname) AS remover
  FROM pg_constraint c JOIN pg_namespace n ON n.oid = c.connamespace
 WHERE c.contype = 'f' AND n.nspname LIKE 'quila\_%'
UNION ALL
SELECT 1, pg_get_indexdef(i.indexrelid), format('DROP INDEX %s', i.indexrelid::regclass)
  FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace
 WHERE n.nspname LIKE 'quila\_%' AND NOT i.indisprimary AND NOT i.indisunique;

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT remover FROM demo_ddl ORDER BY fase DESC LOOP
        EXECUTE r.remover;
    END LOOP;
END
$$;

-- Companies, permissions, parameters ---------------------------------------------------------

INSERT INTO quila_fis.pais (id_pais, nome, sigla) VALUES
    (1, 'Brasil', 'BR'), (2, 'China', 'CN'), (3, 'Alemanha', 'DE'), (4, 'Chile', 'CL'), (5, 'Rússia', 'RU');

INSERT INTO quila_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, sif, cidade, uf) VALUES
    (1, 'Frigorífico Boa Vista Ltda', 'Boa Vista', '12.345.678/0001-90', '410', 'Campo Grande', 'MS'),
    (2, 'Frigorífico Serra Azul S.A.', 'Serra Azul', '23.456.789/0001-01', '1234', 'Rio Verde', 'GO'),
    (3, 'Carnes Pantanal Ltda', 'Pantanal', '34.567.890/0001-12', '2580', 'Cáceres', 'MT'),
    (4, 'Frigorífico Vale do Araguaia Ltda', 'Vale do Araguaia', '45.678.901/0001-23', '3311',
     'Barra do Garças', 'MT');

INSERT INTO quila.empresa_usuario (usuario, codigo_empresa, padrao)
    SELECT upper(current_user), e, CASE WHEN e = 1 THEN 1 ELSE 0 END FROM generate_series(1, 3) e;

INSERT INTO quila_ven.parametros (codigo_empresa, ativa_bloqueio_devolucao) VALUES (1, 1), (2, 0), (4, 0);
INSERT INTO quila_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa) VALUES (1, 0), (2, 1), (4, 0);

-- Storage ----------------------------------------------------------------------------------------

INSERT INTO quila_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) VALUES
    (101, 1, 'Produto Acabado Congelado', 1),
    (102, 1, 'Expedição', 1),
    (103, 1, 'Almoxarifado Desativado', 0),
    (201, 2, 'Produto Acabado Resfriado', 1),
    (202, 2, 'Túnel de Congelamento', 1),
    (301, 3, 'Produto Acabado', 1),
    (401, 4, 'Produto Acabado', 1);

INSERT INTO quila_mat.camara (codigo_camara, descricao, numero_camara, codigo_almoxarifado) VALUES
    (1, 'Câmara Fria 01', 1, 101), (2, 'Câmara Fria 02', 2, 101), (3, 'Antecâmara Expedição', 3, 102),
    (4, 'Câmara de Resfriados', 1, 201), (5, 'Túnel 01', 2, 202), (6, 'Câmara Pantanal', 1, 301),
    (7, 'Câmara Araguaia', 1, 401);

INSERT INTO quila_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao)
    SELECT c.codigo_camara * 100 + k, c.codigo_almoxarifado, c.codigo_camara,
           'Rua ' || chr(64 + (k - 1) / 5 + 1) || ' - Posição ' || lpad(((k - 1) % 5 + 1)::text, 2, '0')
      FROM quila_mat.camara c, generate_series(1, 20) k;

-- Products -----------------------------------------------------------------------------------------

INSERT INTO quila_pcp.familia (codigo_familia, descricao) VALUES
    (1, 'Cortes Nobres'), (2, 'Quartos'), (3, 'Miúdos'), (4, 'Cortes Dianteiro');

CREATE TEMP TABLE demo_produto (p int, descricao text, tipo text, familia int) ON COMMIT DROP;
INSERT INTO demo_produto VALUES
    (1, 'Picanha Bovina Resfriada', 'CSO', 1), (2, 'Contrafilé Bovino Congelado', 'CSO', 1),
    (3, 'Alcatra Completa Resfriada', 'CSO', 1), (4, 'Fraldinha Bovina Congelada', 'CSO', 1),
    (5, 'Maminha Bovina Resfriada', 'CSO', 1), (6, 'Costela Bovina em Tiras', 'CSO', 4),
    (7, 'Quarto Traseiro Bovino', 'CCO', 2), (8, 'Quarto Dianteiro Bovino', 'CCO', 2),
    (9, 'Fígado Bovino Congelado', 'MIU', 3), (10, 'Coração Bovino Congelado', 'MIU', 3),
    (11, 'Músculo Bovino Congelado', 'CSO', 4), (12, 'Cupim Bovino Resfriado', 'CSO', 4);

INSERT INTO quila_mat.material (codigo_material, descricao, unidade, codigo_almoxarifado)
    SELECT 5000 + p, upper(descricao), 'KG', 101 FROM demo_produto;
INSERT INTO quila_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_familia,
                               tipo_classificacao, ativo)
    SELECT p, 1000 + p * 7, descricao, 5000 + p, familia, tipo, 1 FROM demo_produto;

INSERT INTO quila_pcp.parametro_lote (id_parametro_lote, numero_lote, descricao)
    SELECT k, 'L' || lpad(k::text, 3, '0'), 'Lote de produção ' || k FROM generate_series(1, 5) k;

INSERT INTO quila_pcp.motivo_estorno_producao (id_motivo_estorno, descricao) VALUES
    (1, 'Etiqueta impressa em duplicidade'), (2, 'Peso divergente'), (3, 'Produto trocado');

-- Markets, sales orders for export -------------------------------------------------------------

INSERT INTO quila_pec.destino_abate (id_destino_abate, sigla, descricao, tipo_destino, ativo) VALUES
    (1, 'MI', 'Mercado Interno', 'D', 1), (2, 'UE', 'União Europeia', 'D', 1), (3, 'CN', 'China', 'D', 1),
    (4, 'HL', 'Cota Hilton', 'D', 0), (5, 'RU', 'Rússia', 'D', 1), (6, 'CH', 'Chile', 'D', 1),
    (7, 'AB', 'Abate Sanitário', 'A', 1);

INSERT INTO quila_ven.ordem_venda (id_ordem_venda, codigo_empresa, descricao, pais_destino, id_destino_abate,
                                   data_criacao)
    SELECT e * 100 + k, e,
           'OV ' || (e * 100 + k) || ' - ' || (ARRAY['Exportação União Europeia', 'Exportação China',
                                                    'Exportação Rússia', 'Exportação Chile',
                                                    'Venda Mercado Interno'])[k],
           (ARRAY[3, 2, 5, 4, 1])[k], (ARRAY[2, 3, 5, 6, NULL])[k],
           timestamp '2026-09-01 08:00' + (e * 5 + k) * interval '1 day'
      FROM generate_series(1, 4) e, generate_series(1, 5) k;

-- Production lines and orders --------------------------------------------------------------------

INSERT INTO quila_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, sif, ativa) VALUES
    (1, 1, 'Desossa 1', '410', 1), (2, 1, 'Desossa 2', NULL, 1), (3, 1, 'Miúdos', '410', 0),
    (4, 2, 'Desossa Serra Azul', '1234', 1), (5, 3, 'Linha Única (desativada)', NULL, 0),
    (6, 4, 'Desossa Araguaia', '3311', 1);

-- Order of day d (0..59 from 01/10/2026) and slot s: 0, 1 company 1 (lines 1, 2); 2 company 2;
-- 3 company 3; 4 company 4.
INSERT INTO quila_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, descricao, data_programacao, id_linha_producao,
                                  codigo_familia)
    SELECT d * 5 + s + 1, (ARRAY[1, 1, 2, 3, 4])[s + 1],
           'Programação ' || to_char(date '2026-10-01' + d, 'dd/mm/yyyy') || ' - ' ||
           (ARRAY['Desossa 1', 'Desossa 2', 'Serra Azul', 'Pantanal', 'Araguaia'])[s + 1],
           date '2026-10-01' + d, (ARRAY[1, 2, 4, 5, 6])[s + 1], s % 4 + 1
      FROM generate_series(0, 59) d, generate_series(0, 4) s;

INSERT INTO quila_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, rastreabilidade,
                                       data_etiqueta)
    SELECT t.id_tabela_pcp * 100 + p.p, t.id_tabela_pcp, p.p,
           CASE WHEN (t.id_tabela_pcp + p.p) % 6 = 0 THEN 'lt ' || t.id_tabela_pcp || '/' || p.p END,
           t.data_programacao + interval '6 hours'
      FROM quila_pcp.tabela_pcp t, demo_produto p;

INSERT INTO quila_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, descricao, data)
    SELECT id_tabela_pcp, id_tabela_pcp, descricao, data_programacao FROM quila_pcp.tabela_pcp;

-- Cattle origin and slaughter ---------------------------------------------------------------------

INSERT INTO quila_pec.propriedade_rural (id_propriedade_rural, nome, produtor, cidade, uf)
    SELECT k,
           'Fazenda ' || (ARRAY['Santa Luzia', 'Boa Esperança', 'São João', 'Três Irmãos', 'Primavera',
                                'Santa Rita', 'Recanto Verde', 'Água Limpa', 'Bela Vista', 'Paraíso',
                                'Ouro Verde', 'Sete Lagoas'])[k],
           (ARRAY['José da Silva', 'Antônio Carvalho', 'Maria Aparecida Souza', 'João Batista Rocha',
                  'Sebastião Almeida', 'Ana Paula Ferreira', 'Carlos Eduardo Lima', 'Luiz Fernando Costa',
                  'Francisco Oliveira', 'Raimundo Nogueira', 'Pedro Henrique Dias', 'Marcos Vinícius Teles'])[k],
           (ARRAY['Rio Verde', 'Campo Grande', 'Cáceres', 'Barra do Garças', 'Dourados', 'Jataí',
                  'Rondonópolis', 'Aquidauana', 'Coxim', 'Mineiros', 'Nova Xavantina', 'Poconé'])[k],
           (ARRAY['GO', 'MS', 'MT', 'MT', 'MS', 'GO', 'MT', 'MS', 'MS', 'GO', 'MT', 'MT'])[k]
      FROM generate_series(1, 12) k;

-- One purchase order and one slaughter lot per company and day (days -2..59); 20 carcasses each.
INSERT INTO quila_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_propriedade_rural, data)
    SELECT e * 1000 + d + 2, e, (e * 7 + d + 2) % 12 + 1, date '2026-10-01' + d - 5
      FROM generate_series(1, 4) e, generate_series(-2, 59) d;
INSERT INTO quila_pec.lote_abate (id_lote_abate, codigo_empresa, data, sequencia, id_ordem_compra_gado,
                                  id_destino_abate)
    SELECT e * 1000 + d + 2, e, date '2026-10-01' + d, d + 3, e * 1000 + d + 2,
           CASE WHEN d % 4 = 0 THEN 2 WHEN d % 4 = 1 THEN 3 ELSE 1 END
      FROM generate_series(1, 4) e, generate_series(-2, 59) d;
INSERT INTO quila_pec.registro_abate (id_registro_abate, id_lote_abate, sequencia, procedencia_final,
                                      procedencia_final_b)
    SELECT la.id_lote_abate * 100 + k, la.id_lote_abate, k, CASE WHEN k % 5 = 0 THEN 3 ELSE 2 END,
           CASE WHEN k % 3 = 0 THEN 1 END
      FROM quila_pec.lote_abate la, generate_series(1, 20) k;
INSERT INTO quila_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso, data)
    SELECT r.id_registro_abate, r.id_lote_abate, 240 + (r.id_registro_abate % 37) * 1.5, la.data + interval '3 hours'
      FROM quila_pec.registro_abate r JOIN quila_pec.lote_abate la USING (id_lote_abate);

INSERT INTO quila_pec.motivo_desclassificacao (sigla, descricao) VALUES
    ('HEM', 'Hematoma'), ('ABS', 'Abscesso'), ('CTM', 'Contaminação'), ('GOR', 'Acabamento de gordura');

-- Partners -----------------------------------------------------------------------------------------

INSERT INTO quila_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cnpj, cidade, uf)
    SELECT k,
           (ARRAY['Supermercados Bom Preço Ltda', 'Atacadão Central de Carnes S.A.', 'Casa de Carnes Gaúcha Ltda',
                  'Distribuidora Norte Alimentos Ltda', 'Churrascaria Fogo de Chão Ltda',
                  'Comercial Exportadora Atlântico S.A.', 'Rede Econômica de Supermercados Ltda',
                  'Açougue Boi Gordo ME'])[k],
           (ARRAY['Bom Preço', 'Atacadão Central', 'Gaúcha', 'Norte Alimentos', 'Fogo de Chão', 'Atlântico',
                  'Rede Econômica', 'Boi Gordo'])[k],
           lpad((k * 1111)::text, 2, '0') || '.000.000/0001-' || lpad(k::text, 2, '0'),
           (ARRAY['São Paulo', 'Goiânia', 'Porto Alegre', 'Belém', 'Brasília', 'Santos', 'Curitiba', 'Cuiabá'])[k],
           (ARRAY['SP', 'GO', 'RS', 'PA', 'DF', 'SP', 'PR', 'MT'])[k]
      FROM generate_series(1, 8) k;

INSERT INTO quila_ven.entidade (id_entidade, codigo_entidade, nome, cnpj, cidade, uf)
    SELECT k, 7000 + k,
           (ARRAY['Frigorífico Independência Ltda', 'Mercosul Carnes S.A.', 'Frigorífico Sul Mato-Grossense Ltda',
                  'Cooperativa dos Pecuaristas do Araguaia', 'Frigorífico Estrela Ltda',
                  'Indústria de Carnes Rio Claro S.A.'])[k],
           '56.789.012/0001-' || lpad(k::text, 2, '0'),
           (ARRAY['Anápolis', 'Naviraí', 'Três Lagoas', 'Água Boa', 'Araguaína', 'Rio Claro'])[k],
           (ARRAY['GO', 'MS', 'MS', 'MT', 'TO', 'SP'])[k]
      FROM generate_series(1, 6) k;
INSERT INTO quila_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social)
    SELECT 8000 + id_entidade, id_entidade, nome FROM quila_ven.entidade;

INSERT INTO quila_mat.categoria_nota_entrada (id_categoria_nota_entrada, descricao) VALUES
    (1, 'Compra de Matéria-Prima'), (2, 'Devolução de Venda'), (3, 'Transferência entre Filiais');
INSERT INTO quila_ven.categoria_pedido (id_categoria_pedido, descricao) VALUES
    (1, 'Venda Mercado Interno'), (2, 'Venda Exportação'), (3, 'Transferência');

-- Sectors and reasons --------------------------------------------------------------------------------

INSERT INTO quila_pcp.setor_industria (id_setor_industria, codigo_setor, descricao, ativo) VALUES
    (1, 10, 'Garantia da Qualidade', 1), (2, 20, 'Produção', 1), (3, 30, 'Serviço de Inspeção Federal', 1),
    (4, 40, 'Expedição', 1), (5, 50, 'Laboratório', 1), (6, 60, 'Controle de Pragas (desativado)', 0);
INSERT INTO quila_pcp.motivo_bloqueio (id_motivo_bloqueio, codigo_motivo_bloqueio, descricao, tipo, ativo) VALUES
    (1, 1, 'Temperatura fora do padrão', 'B', 1), (2, 2, 'Embalagem danificada', 'B', 1),
    (3, 3, 'Análise microbiológica pendente', 'B', 1), (4, 4, 'Devolução de cliente', 'B', 1),
    (5, 5, 'Rotulagem incorreta (desativado)', 'B', 0), (6, 11, 'Produto conforme após análise', 'D', 1),
    (7, 12, 'Liberado pelo SIF', 'D', 1), (8, 13, 'Reembalado', 'D', 1), (9, 14, 'Liberação antiga (desativado)', 'D', 0);

-- Barcode layouts ------------------------------------------------------------------------------------

-- A bare 10-digit box number, and a 44-character code with the factory code at 27 (4 digits)
-- followed by the box number at 31.
INSERT INTO quila_pcp.parametro_codigo_barras (id_parametro_codigo_barras, descricao, campo_chave) VALUES
    (1, 'Número da caixa', 10), (2, 'Código logístico 44 posições', 44);
INSERT INTO quila_pcp.item_parametro_codigo_barras (id_item_parametro_codigo_barras, id_parametro_codigo_barras,
                                                    coluna_relacionada, posicao, qtd_digitos) VALUES
    (1, 1, 'NUMERO_CAIXA', 1, 10), (2, 2, 'CODIGO_FABRICA', 27, 4), (3, 2, 'NUMERO_CAIXA', 31, 10),
    (4, 2, 'PESO', 11, 6);

-- The labels' plan ---------------------------------------------------------------------------------
-- sit (h % 40): 0-9 and 19 produced, 20-23 received, 24-26 shipped, 27-28 sold, 29-30 returned,
-- 31 consumed by deboning, 32 cancelled, 33 requisitioned, 34-38 production locks (38 unlocked
-- again label by label), 39 (and 10-18, which read as 39) returned and held by a return lock.
-- Returned labels fill occurrence bulletins of 50 labels each, in label order per company: n is the
-- bulletin's number within its company, rn the label's place within its company's returns.

CREATE TEMP TABLE g ON COMMIT DROP AS
SELECT i, h, sit, wh, wh / 100 AS emp, d, p,
       d * 5 + (CASE wh / 100 WHEN 1 THEN (h / 480) % 2 WHEN 2 THEN 2 WHEN 3 THEN 3 ELSE 4 END) + 1 AS tab,
       CASE WHEN wh = 101 THEN 1 + (i / 10) % 2 WHEN wh = 102 THEN 3 WHEN wh = 201 THEN 4 WHEN wh = 202 THEN 5
            WHEN wh = 301 THEN 6 ELSE 7 END AS camara,
       (wh / 100) * 10000 + i / 600 AS rec,
       (wh / 100) * 10000 + i / 1000 AS ped,
       CASE WHEN sit IN (29, 30, 39) THEN (wh / 100) * 1000000 + rn / 50 END AS bo,
       rn
  FROM (SELECT i, h, sit, p, d, wh,
               row_number() OVER (PARTITION BY wh / 100, sit IN (29, 30, 39) ORDER BY i) - 1 AS rn
          FROM (SELECT i, h, CASE WHEN h % 40 BETWEEN 10 AND 18 THEN 39 ELSE h % 40 END AS sit,
                       (h / 40) % 12 + 1 AS p, (i / 10) % 60 AS d,
                       (ARRAY[101, 101, 101, 101, 102, 201, 201, 202, 301, 401])[i % 10 + 1] AS wh
                  FROM (SELECT i, (i * 2654435761) % 1000003 AS h FROM generate_series(1, :labels) i) x) y) z;
ANALYZE g;

-- Receptions of goods from other plants, with the origin documents they trace.
INSERT INTO quila_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie,
                                  codigo_cliente, data_emissao, data_cancelamento)
    VALUES (900001, 1, 88001, '1', 'NFE', 3, timestamp '2026-10-20 10:00', timestamp '2026-10-20 15:30');

INSERT INTO quila_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, data_recepcao, numero_nota_entrada,
                                        serie, id_entidade, sequencial_nota_saida)
    SELECT rec, min(emp), date '2026-10-01' + min(d) + interval '7 hours', 40000 + rec, '1', rec % 6 + 1,
           CASE WHEN rec % 10 = 3 THEN 900001 END
      FROM g WHERE sit BETWEEN 20 AND 23 OR sit = 33 GROUP BY rec;

INSERT INTO quila_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, documento, sif, lote)
    SELECT r.id_recepcao_produto * 10 + k, r.id_recepcao_produto, 'GTA-' || (r.id_recepcao_produto * 10 + k),
           (ARRAY['1050', '2979', '4507'])[k], 'LT' || lpad((r.id_recepcao_produto % 1000)::text, 3, '0') || '-' || k
      FROM quila_ven.recepcao_produto r, generate_series(1, 3) k;

-- Invoices of the receptions entered in purchasing (every other reception).
INSERT INTO quila_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
                                    data_entrada, codigo_fornecedor, id_categoria_nota_entrada)
    SELECT id_recepcao_produto, codigo_empresa, numero_nota_entrada, serie, 'NFE', data_recepcao,
           8000 + id_entidade, 1
      FROM quila_ven.recepcao_produto WHERE id_recepcao_produto % 2 = 0 AND sequencial_nota_saida IS NULL;

INSERT INTO quila_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto,
                                             quantidade, peso, id_recepcao_item_rastreado)
    SELECT i, rec, p, 1, 10 + (i % 200) / 10.0, rec * 10 + h % 3 + 1
      FROM g WHERE sit BETWEEN 20 AND 23 OR sit = 33;

-- Sales orders (every company and bucket, so that bulletins can name them), shipments, invoices.
INSERT INTO quila_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, id_categoria_pedido, data_emissao,
                              data_faturamento)
    SELECT e * 10000 + k, e, (e + k) % 8 + 1, CASE WHEN k % 3 = 0 THEN 2 ELSE 1 END,
           timestamp '2026-11-20 09:00' + (k % 20) * interval '1 day',
           timestamp '2026-11-21 16:00' + (k % 20) * interval '1 day'
      FROM generate_series(1, 4) e, generate_series(0, :labels / 1000) k;

INSERT INTO quila_ven.item_pedido (id_item_pedido, sequencial_pedido, sequencial_produto, quantidade, peso)
    SELECT ped * 100 + p, ped, p, count(*), sum(10 + (i % 200) / 10.0)
      FROM g WHERE sit BETWEEN 24 AND 28 GROUP BY ped, p;

INSERT INTO quila_ven.item_pedido_lote (id_item_pedido_lote, id_item_pedido, peso, data_movimentacao, usuario_criacao)
    SELECT i, ped * 100 + p, 10 + (i % 200) / 10.0,
           timestamp '2026-11-20 10:00' + ((ped % 10000) % 20) * interval '1 day' + (i % 300) * interval '1 minute',
           (ARRAY['CARLOS.MENDES', 'FERNANDA.LIMA', 'ROBERTO.ALVES'])[i % 3 + 1]
      FROM g WHERE sit BETWEEN 24 AND 28;

INSERT INTO quila_nfe.nota_fiscal (id_nota_fiscal, chave_acesso, data_criacao)
    SELECT DISTINCT ped, lpad(ped::text, 44, '0'), timestamp '2026-11-21 17:00' + ((ped % 10000) % 20) * interval '1 day'
      FROM g WHERE sit BETWEEN 27 AND 28;
INSERT INTO quila_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie,
                                  sequencial_pedido, codigo_cliente, data_emissao, id_nota_fiscal)
    SELECT p.sequencial_pedido, p.codigo_empresa, 60000 + p.sequencial_pedido, '1', 'NFE', p.sequencial_pedido,
           p.codigo_cliente, p.data_faturamento, p.sequencial_pedido
      FROM quila_ven.pedido p WHERE p.sequencial_pedido IN (SELECT ped FROM g WHERE sit BETWEEN 27 AND 28);

-- Occurrence bulletins of customer returns, by their number n within the company: every fifth
-- (n % 5 = 2) has no sales order, every seventh (n % 7 = 3) brings no goods back, two in three have
-- a return invoice; four bulletins in a row name one order. Seven in eight are held by a return lock
-- (not n % 8 = 5); of those, n % 8 = 0 have been analysed with every label released, n % 4 = 2 with
-- half of them released, the others wait for analysis.
CREATE TEMP TABLE demo_bo ON COMMIT DROP AS
    SELECT bo, emp, bo % 1000000 AS n, emp * 10000 + (bo % 1000000) / 4 AS ped, primeiro,
           (bo % 1000000) % 8 <> 5 AS travado,
           CASE WHEN (bo % 1000000) % 8 = 5 THEN NULL
                WHEN (bo % 1000000) % 8 = 0 THEN 'I' WHEN (bo % 1000000) % 4 = 2 THEN 'P' END AS analise
      FROM (SELECT bo, min(emp) AS emp, min(i) AS primeiro FROM g WHERE sit IN (29, 30, 39) GROUP BY bo) x;

INSERT INTO quila_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
                                    data_entrada, codigo_cliente, id_categoria_nota_entrada)
    SELECT 5000000 + b.bo, b.emp, 30000 + b.bo, '2', 'NFE', timestamp '2026-12-01 08:00' + (b.n % 10) * interval '1 day',
           p.codigo_cliente, 2
      FROM demo_bo b JOIN quila_ven.pedido p ON p.sequencial_pedido = b.ped
     WHERE b.n % 3 <> 0;

INSERT INTO quila_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, codigo_empresa, data, sequencial_pedido,
                                              codigo_cliente, operacao, gera_recepcao_fisica,
                                              sequencial_nota_entrada, sequencial_nota_saida)
    SELECT b.bo, b.emp, timestamp '2026-12-01 08:00' + (b.n % 10) * interval '1 day',
           CASE WHEN b.n % 5 <> 2 THEN p.sequencial_pedido END, p.codigo_cliente,
           CASE WHEN b.n % 2 = 0 THEN 'I' ELSE 'P' END, CASE WHEN b.n % 7 = 3 THEN 0 ELSE 1 END,
           CASE WHEN b.n % 3 <> 0 THEN 5000000 + b.bo END, ns.sequencial_nota_saida
      FROM demo_bo b
      JOIN quila_ven.pedido p ON p.sequencial_pedido = b.ped
      LEFT JOIN quila_mat.nota_saida ns ON ns.sequencial_nota_saida = p.sequencial_pedido;

INSERT INTO quila_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev,
                                                   sequencial_produto, quantidade, peso)
    SELECT bo * 100 + p, bo, p, count(*), sum(10 + (i % 200) / 10.0) FROM g WHERE sit IN (29, 30, 39) GROUP BY bo, p;
INSERT INTO quila_ven.lote_devolucao (id_lote_devolucao, id_boletim_ocorrencia_dev, codigo_almoxarifado, data)
    SELECT b.bo, b.bo, g.wh, timestamp '2026-12-02 09:00' + (b.n % 10) * interval '1 day'
      FROM demo_bo b JOIN g ON g.i = b.primeiro;
INSERT INTO quila_ven.item_lote_devolucao (id_item_lote_devolucao, id_lote_devolucao, id_boletim_ocorrencia_dev_item,
                                           peso)
    SELECT i, bo, bo * 100 + p, 10 + (i % 200) / 10.0 FROM g WHERE sit IN (29, 30, 39);

-- Requisitions of received goods.
INSERT INTO quila_ven.requisicao_produto (id_requisicao_produto, codigo_empresa, codigo_almoxarifado, data_movimento)
    SELECT ped, min(emp), min(wh), timestamp '2026-11-25 14:00' + ((ped % 10000) % 15) * interval '1 day'
      FROM g WHERE sit = 33 GROUP BY ped;
INSERT INTO quila_ven.requisicao_produto_item (id_requisicao_produto_item, id_requisicao_produto, usuario)
    SELECT i, ped, (ARRAY['PAULO.ROCHA', 'JULIANA.SANTOS'])[i % 2 + 1] FROM g WHERE sit = 33;

INSERT INTO quila_pcp.pallet (id_pallet, codigo_almoxarifado, data_abertura, situacao)
    SELECT k, 101, timestamp '2026-10-01 06:00' + (k % 60) * interval '1 day' + (k % 7) * interval '1 hour',
           (ARRAY['I', 'E', 'C'])[k % 3 + 1]
      FROM generate_series(1, :labels / 40 + 1) k;

-- Locks ---------------------------------------------------------------------------------------------------
-- Production locks: one document per company and 100 labels; every sixth document has been unlocked
-- as a whole. Return locks: as planned with the bulletins.

CREATE TEMP TABLE demo_doc ON COMMIT DROP AS
SELECT nextval('quila_pcp.sq_bloqueio_lote_entrada') AS id, x.*
  FROM (SELECT emp, i / 100 AS grupo, NULL::bigint AS bo,
               timestamp '2026-12-01 08:00' + ((i / 100) % 14) * interval '1 day'
                   + ((i / 100) % 9) * interval '1 hour' AS data_bloqueio, NULL AS analise
          FROM g WHERE sit BETWEEN 34 AND 38
         GROUP BY emp, i / 100
        UNION ALL
        SELECT emp, NULL, bo, timestamp '2026-12-03 10:00' + (n % 10) * interval '1 day' + (n % 7) * interval '1 hour', analise
          FROM demo_bo WHERE travado
         ORDER BY 4, 1, 2, 3) x;

-- History keys follow time, as the screens would have written them.
CREATE TEMP TABLE demo_hist ON COMMIT DROP AS
SELECT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada') AS id, x.*
  FROM (
    -- lock rows
    SELECT g.i, d.id AS doc, 1 AS bloqueado, d.data_bloqueio AS data_operacao
      FROM g JOIN demo_doc d ON d.bo IS NULL AND d.emp = g.emp AND d.grupo = g.i / 100
     WHERE g.sit BETWEEN 34 AND 38
    UNION ALL
    SELECT g.i, d.id, 1, d.data_bloqueio
      FROM g JOIN demo_doc d ON d.bo = g.bo
     WHERE g.sit IN (29, 30, 39)
    -- unlocks of whole documents and analysed returns
    UNION ALL
    SELECT g.i, d.id, 0, d.data_bloqueio + interval '1 day 2 hours'
      FROM g JOIN demo_doc d ON d.bo IS NULL AND d.emp = g.emp AND d.grupo = g.i / 100
     WHERE g.sit BETWEEN 34 AND 38 AND d.grupo % 6 = 5
    UNION ALL
    SELECT g.i, d.id, 0, d.data_bloqueio + interval '1 day 2 hours'
      FROM g JOIN demo_doc d ON d.bo = g.bo JOIN demo_bo b ON b.bo = d.bo
     WHERE g.sit IN (29, 30, 39) AND (b.analise = 'I' OR (b.analise = 'P' AND g.rn % 2 = 0))
    -- labels unlocked one by one out of open documents
    UNION ALL
    SELECT g.i, NULL, 0, d.data_bloqueio + interval '3 hours'
      FROM g JOIN demo_doc d ON d.bo IS NULL AND d.emp = g.emp AND d.grupo = g.i / 100
     WHERE g.sit = 38 AND d.grupo % 6 <> 5
     ORDER BY data_operacao, i, bloqueado DESC) x;

-- Every label's latest history row; the label is locked exactly when that row is a lock.
CREATE TEMP TABLE demo_atual ON COMMIT DROP AS
SELECT DISTINCT ON (i) i, id, bloqueado FROM demo_hist ORDER BY i, data_operacao DESC, id DESC;
ALTER TABLE demo_atual ADD PRIMARY KEY (i);

-- Lock documents and history, as planned above.
INSERT INTO quila_pcp.bloqueio_lote_entrada (
    id_bloqueio_lote_entrada, codigo_empresa, id_setor_industria, id_motivo_bloqueio, id_boletim_ocorrencia_dev,
    numero_documento, observacao, usuario_bloqueio, data_bloqueio, parecer_desbloqueio, usuario_desbloqueio,
    data_desbloqueio)
SELECT id, emp,
       CASE WHEN bo IS NOT NULL THEN 1 ELSE grupo % 5 + 1 END,
       CASE WHEN analise IS NOT NULL THEN 6 + bo % 3
            WHEN bo IS NOT NULL THEN 4
            WHEN grupo % 6 = 5 THEN 6 + grupo % 3
            ELSE grupo % 3 + 1 END,
       bo,
       CASE WHEN bo IS NOT NULL THEN 'DEV-' || bo ELSE 'RNC-2026/' || lpad(id::text, 5, '0') END,
       CASE WHEN bo IS NOT NULL THEN 'Retenção da devolução do B.O. ' || bo || ' para análise da qualidade.'
            ELSE (ARRAY['Temperatura de 4,5 °C no recebimento da câmara.',
                        'Caixas com filme rompido no paletizador.',
                        'Aguardando laudo de análise microbiológica.'])[grupo % 3 + 1] END,
       (ARRAY['MARIA.SOUZA', 'JOAO.PEREIRA', 'LUCAS.MARTINS'])[id % 3 + 1],
       data_bloqueio,
       CASE WHEN (bo IS NULL AND grupo % 6 = 5) OR analise IS NOT NULL
            THEN 'Produto reavaliado pela garantia da qualidade e considerado conforme.' END,
       CASE WHEN (bo IS NULL AND grupo % 6 = 5) OR analise IS NOT NULL THEN 'ANA.RIBEIRO' END,
       CASE WHEN (bo IS NULL AND grupo % 6 = 5) OR analise IS NOT NULL THEN data_bloqueio + interval '1 day 2 hours' END
  FROM demo_doc;

-- The labels, written next, take their latest rows' state from here (demo_atual), so the trigger that
-- keeps it would only repeat the work row by row.
ALTER TABLE quila_pcp.hist_bloqueio_lote_entrada DISABLE TRIGGER tg_hist_bloqueio_lote_entrada_ins;
INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (
    id_hist_bloqueio_lote_entrada, id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado,
    data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento, observacao_parecer)
SELECT h.id, h.i, CASE WHEN h.bloqueado = 1 THEN b.id_setor_industria ELSE 1 END,
       CASE WHEN h.bloqueado = 1 AND b.id_boletim_ocorrencia_dev IS NOT NULL THEN 4
            WHEN h.bloqueado = 1 THEN (h.doc % 3) + 1 ELSE 6 END,
       h.bloqueado, h.data_operacao,
       CASE WHEN h.bloqueado = 1 THEN b.usuario_bloqueio ELSE 'ANA.RIBEIRO' END,
       h.doc, CASE WHEN h.doc IS NOT NULL THEN b.numero_documento END,
       CASE WHEN h.bloqueado = 1 THEN b.observacao
            ELSE 'Produto reavaliado pela garantia da qualidade e considerado conforme.' END
  FROM demo_hist h LEFT JOIN quila_pcp.bloqueio_lote_entrada b ON b.id_bloqueio_lote_entrada = h.doc
 ORDER BY h.id;
ALTER TABLE quila_pcp.hist_bloqueio_lote_entrada ENABLE TRIGGER tg_hist_bloqueio_lote_entrada_ins;

-- Labels -----------------------------------------------------------------------------------------------

INSERT INTO quila_pcp.lote_entrada (
    id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado, id_endereco_almoxarifado, id_camara,
    id_pallet, id_tabela_pcp, id_item_tabela_pcp, id_linha_producao, id_ordem_venda, id_parametro_lote, procedencia,
    codigo_sif, data_producao, data_abate, data_etiqueta, data_impressa, data_validade, quantidade, peso, tara_total,
    segunda_via, bloqueado, id_hist_bloqueio_atual, bloqueio_atual_documento, bloqueio_atual_setor,
    bloqueio_atual_motivo, bloqueio_atual_data, bloqueio_atual_usuario, bloqueio_atual_numero, bloqueio_atual_parecer,
    expedido, cancelado, liberado_saida, usuario_cancelamento,
    data_cancelamento, data_movimentacao_saida, id_item_recepcao_produto, id_item_lote_devolucao, id_item_pedido_lote,
    id_requisicao_produto_item, id_recepcao_origem, id_rastreio_origem)
SELECT i,
       -- every 997th box repeats the number of the one before (printed twice)
       lpad((CASE WHEN i % 997 = 0 THEN i - 1 ELSE i END)::text, 10, '0'),
       p, wh,
       CASE WHEN i % 17 <> 0 THEN camara * 100 + h % 20 + 1 END,
       camara,
       CASE WHEN i % 5 <> 0 THEN i / 40 + 1 END,
       tab, tab * 100 + p,
       CASE WHEN i % 23 <> 0 THEN (ARRAY[1, 2, 4, 5, 6])[(tab - 1) % 5 + 1] END,
       CASE WHEN h % 4 = 0 THEN emp * 100 + (h / 4) % 5 + 1 END,
       d % 5 + 1,
       CASE WHEN h % 9 = 0 THEN 2 END,
       CASE WHEN i % 41 = 0 THEN '2507' END,
       date '2026-10-01' + d + CASE WHEN i % 50 = 0 THEN interval '8 hours' ELSE interval '0' END,
       CASE WHEN i % 13 <> 0 THEN date '2026-10-01' + d - 2 END,
       date '2026-10-01' + d + interval '6 hours' + (i % 36000) * interval '1 second',
       date '2026-10-01' + d,
       date '2026-10-01' + d + 90,
       1, 10 + (i % 200) / 10.0, 0.6,
       CASE WHEN i % 101 = 0 THEN 1 ELSE 0 END,
       coalesce(a.bloqueado, 0),
       a.id, h.id_bloqueio_lote_entrada, h.id_setor_industria, h.id_motivo_bloqueio, h.data_operacao, h.usuario,
       h.numero_documento, h.observacao_parecer,
       CASE WHEN sit BETWEEN 24 AND 28 OR sit = 33 THEN 1 ELSE 0 END,
       CASE WHEN sit IN (31, 32) THEN 1 ELSE 0 END,
       CASE WHEN sit IN (27, 28) THEN 1 ELSE 0 END,
       CASE WHEN sit IN (31, 32) THEN 'ROBERTO.ALVES' END,
       CASE WHEN sit IN (31, 32) THEN date '2026-10-01' + d + 3 + interval '10 hours' END,
       CASE WHEN sit = 31 OR sit BETWEEN 24 AND 28 THEN date '2026-10-01' + d + 3 + interval '11 hours' END,
       CASE WHEN sit BETWEEN 20 AND 23 OR sit = 33 THEN i END,
       CASE WHEN sit IN (29, 30, 39) THEN i END,
       CASE WHEN sit BETWEEN 24 AND 28 THEN i END,
       CASE WHEN sit = 33 THEN i END,
       CASE WHEN sit BETWEEN 20 AND 23 OR sit = 33 THEN rec END,
       CASE WHEN sit BETWEEN 20 AND 23 OR sit = 33 THEN rec * 10 + h % 3 + 1 END
  FROM g LEFT JOIN demo_atual a USING (i)
  LEFT JOIN quila_pcp.hist_bloqueio_lote_entrada h ON h.id_hist_bloqueio_lote_entrada = a.id;

-- Deboning: consumed labels weighed into their own production order.
INSERT INTO quila_pec.pesagem_desossa (id_pesagem_desossa, id_lote_entrada, id_ordem_producao, peso, data_movimento,
                                       usuario)
    SELECT i, i, tab, 10 + (i % 200) / 10.0 - 0.2, date '2026-10-01' + d + 3 + interval '11 hours', 'MARCOS.TEIXEIRA'
      FROM g WHERE sit = 31;

-- Quarters: every bone-in label is a quarter of a carcass slaughtered two days before.
INSERT INTO quila_pcp.quarteio (id_quarteio, id_lote_entrada, id_tabela_pcp, id_registro_abate, banda, peso,
                                data_estorno)
    SELECT i, i, tab, (emp * 1000 + d) * 100 + i % 20 + 1, i % 2 + 1, 10 + (i % 200) / 10.0,
           CASE WHEN i % 89 = 0 THEN date '2026-10-01' + d + 1 END
      FROM g WHERE p IN (7, 8);

-- Inventory cancellations: half of the cancelled labels.
INSERT INTO quila_pcp.inventario (id_inventario, codigo_almoxarifado, data_inicio_contagem, data_fim_contagem)
    SELECT codigo_almoxarifado, codigo_almoxarifado, timestamp '2026-11-30 06:00', timestamp '2026-11-30 18:00'
      FROM quila_mat.almoxarifado;
INSERT INTO quila_pcp.inventario_produto (id_inventario_produto, id_inventario, sequencial_produto)
    SELECT a.codigo_almoxarifado * 100 + p.p, a.codigo_almoxarifado, p.p FROM quila_mat.almoxarifado a, demo_produto p;
INSERT INTO quila_pcp.inventario_canceladas (id_inventario_canceladas, id_inventario_produto, id_lote_entrada)
    SELECT i, wh * 100 + p, i FROM g WHERE sit = 32 AND i % 2 = 0;

-- Quarter disqualifications: one or two records on some bone-in labels.
INSERT INTO quila_pcp.historico_anomalia_quartos (id_historico_anomalia_quartos, id_lote_entrada,
                                                  motivo_desclassificacao, data_desclassificacao)
    SELECT i * 2 + k, i, (ARRAY['HEM', 'ABS', 'CTM', 'GOR'])[(i + k) % 4 + 1],
           date '2026-10-01' + d + interval '9 hours' + k * interval '20 minutes'
      FROM g, generate_series(0, 1) k
     WHERE p IN (7, 8) AND i % 9 = 0 AND (k = 0 OR i % 2 = 0);

-- Reclassifications into another product.
INSERT INTO quila_pcp.transformacao_produto (id_transformacao_produto, data, data_fechamento, produto_origem,
                                             almoxarifado_destino)
    SELECT k, timestamp '2026-11-10 08:00' + k * interval '1 day',
           CASE WHEN k % 2 = 0 THEN timestamp '2026-11-10 17:00' + k * interval '1 day' END, k % 12 + 1,
           (ARRAY[101, 201, 301, 401])[k % 4 + 1]
      FROM generate_series(1, 8) k;
INSERT INTO quila_pcp.transformacao_produto_item (id_transformacao_produto_item, id_transformacao_produto,
                                                  id_lote_entrada, quantidade_conferida)
    SELECT i, (i / 211) % 8 + 1, i, 1 FROM g WHERE i % 211 = 0 AND sit < 20;

-- Addressing history: the current placement of every fourth box, and an earlier one for some.
INSERT INTO quila_pcp.enderecamento_caixa (id_enderecamento_caixa, id_lote_entrada, id_camara,
                                           id_endereco_almoxarifado, data, data_saida, usuario)
    SELECT i * 2, i, CASE WHEN i % 3 <> 0 THEN camara END, camara * 100 + h % 20 + 1,
           date '2026-10-01' + d + interval '7 hours', NULL, 'ANTONIO.MOURA'
      FROM g WHERE i % 4 = 0 AND i % 17 <> 0
    UNION ALL
    SELECT i * 2 + 1, i, camara, NULL, date '2026-10-01' + d + interval '6 hours 30 minutes',
           date '2026-10-01' + d + interval '7 hours', 'ANTONIO.MOURA'
      FROM g WHERE i % 12 = 0 AND i % 17 <> 0;

-- Reversed and deleted labels: production reversals, deletions on a physical return, deletions of
-- a reception. Every third reuses the number of a live box.
INSERT INTO quila_pcp.lote_entrada_estorno (
    id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado, id_tabela_pcp, id_item_tabela_pcp,
    id_linha_producao, id_parametro_lote, data_producao, data_abate, data_etiqueta, data_impressa, data_validade,
    quantidade, peso, tara_total, data_estorno, usuario_estorno, id_motivo_estorno, id_recepcao_produto,
    id_boletim_ocorrencia_dev)
SELECT :labels + k, CASE WHEN k % 3 = 0 THEN lpad((k * 97 % :labels + 1)::text, 10, '0')
                         ELSE lpad((:labels + k)::text, 10, '0') END,
       (k % 12) + 1, 101, (k % 60) * 5 + 1, ((k % 60) * 5 + 1) * 100 + (k % 12) + 1, 1, 1,
       date '2026-10-01' + k % 60, date '2026-10-01' + k % 60 - 2, date '2026-10-01' + k % 60 + interval '5 hours',
       date '2026-10-01' + k % 60, date '2026-10-01' + k % 60 + 90, 1, 12.5, 0.6,
       date '2026-10-01' + k % 60 + interval '1 day 10 hours', 'LUCIANA.PRADO',
       CASE WHEN k % 3 = 0 THEN k % 3 + 1 WHEN k % 3 = 1 THEN k % 3 + 1 END,
       CASE WHEN k % 3 = 2 THEN (SELECT min(id_recepcao_produto) FROM quila_ven.recepcao_produto) END,
       CASE WHEN k % 3 = 1 THEN (SELECT min(id_boletim_ocorrencia_dev) FROM quila_ven.boletim_ocorrencia_dev) END
  FROM generate_series(1, greatest(:labels / 100, 3)) k;



-- Indexes and foreign keys back.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT criar FROM demo_ddl ORDER BY fase, criar LOOP
        EXECUTE r.criar;
    END LOOP;
END
$$;

-- The labels' lock state as their history gives it, or the load stops here.
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM quila_pcp.bloqueio_atual_divergencias()) THEN
        RAISE EXCEPTION 'demo: labels whose lock state differs from their history';
    END IF;
END
$$;

-- Accounting inconsistencies pending for the user who loads the demo.
INSERT INTO quila_fis.contabilizacao_pendencia (usuario, codigo_empresa, data, chave, especie, documento,
                                                descricao_erro)
VALUES (upper(current_user), 1, timestamp '2026-12-15 00:00', 60010, 'NFE', '60010/1',
        'Conta contábil não parametrizada para o CFOP 5.101 do produto 1007.'),
       (upper(current_user), 1, timestamp '2026-12-15 00:00', 60011, 'NFE', '60011/1',
        'Centro de custo inativo na data do lançamento.'),
       (upper(current_user), 2, timestamp '2026-12-14 00:00', 30002, 'NFE', '30002/2',
        'Histórico padrão ausente para a categoria Devolução de Venda.');

COMMIT;

ANALYZE;
